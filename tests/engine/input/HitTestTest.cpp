/*
 * Checks which node a point on the screen reaches: by picking among nodes that are drawn or handle
 * the pointer, by raycasts against the colliders of one layer, and through the enlarged touch area
 * of buttons. Points are in layout units with the origin at the centre of the frame, x to the
 * right and y upwards. Siblings created later lie above earlier ones, which decides the answer
 * where boxes overlap.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/HitTest.h"
#include "engine/input/Input.h"
#include "engine/input/PointerHandler.h"
#include "engine/platform/ScreenMetrics.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/Button.h"
#include "engine/ui/Collider.h"
#include "engine/ui/Drawable.h"

using namespace engine::scene;
using engine::input::HitTest;

namespace {

// The least a drawable can be: it has an area to hit but paints nothing, so the cases depend on
// node geometry and state alone.
class Box : public engine::ui::Drawable {
    MAQ_COMPONENT(Box)
public:
    void Draw(engine::render::DrawContext&) override {}
};

// Handles the pointer without being drawable, to show that a handler alone makes a node catch.
class Catcher : public Component, public engine::input::PointerHandler {
    MAQ_COMPONENT(Catcher)
};

// With the default anchor the position is the centre of the box. The returned node lets a case
// change its scale, rotation or tint in the same statement.
Node& AddBox(Node& parent, const std::string& name, Vector2 position, Vector2 size) {
    Node& node = parent.CreateChild(name);
    node.position = {position.x, position.y, 0.0f};
    node.size = size;
    node.AddComponent<Box>();
    return node;
}

struct PickCase {
    const char* what;
    std::function<void(SceneTree&)> build;
    Vector2 point;
    const char* expected;  // "" = nothing
};

// A and B overlap between x = -50 and 100; B is drawn later, so it lies above A there.
void Pair(SceneTree& tree) {
    // A spans x from -150 to 50 and B from -50 to 150, so the point (30, 0) used by many cases
    // lies in both.
    AddBox(tree.SceneRoot(), "A", {-50, 0}, {200, 200});
    AddBox(tree.SceneRoot(), "B", {50, 0}, {200, 200});
}
Node& B(SceneTree& tree) { return *tree.SceneRoot().Find("B"); }

TEST(HitTest, PicksTheTopmostNodeThatCatchesThePointer) {
    const std::vector<PickCase> cases = {
        {"later sibling above", Pair, {30, 0}, "B"},
        {"only the earlier one there", Pair, {-120, 0}, "A"},
        {"outside both", Pair, {0, 150}, ""},
        {"edge included", Pair, {150, 100}, "B"},
        {"child above its parent",
         [](SceneTree& t) {
             AddBox(AddBox(t.SceneRoot(), "P", {0, 0}, {400, 400}), "C", {0, 0}, {100, 100});
         },
         {10, 10},
         "C"},
        {"a clipping parent's child only on the parent",
         [](SceneTree& t) {
             AddBox(t.SceneRoot(), "Under", {0, 300}, {400, 100});
             Node& view = t.SceneRoot().CreateChild("View");
             view.size = {200, 200};
             view.clipChildren = true;
             // Row reaches from y = -100 to 400 and so covers the point (0, 300), but View ends at
             // y = 100 and cuts it off there. The pick falls through to Under, which spans 250 to
             // 350.
             AddBox(view, "Row", {0, 150}, {200, 500});
         },
         {0, 300},
         "Under"},
        {"a clipping parent's child inside it",
         [](SceneTree& t) {
             Node& view = t.SceneRoot().CreateChild("View");
             view.size = {200, 200};
             view.clipChildren = true;
             AddBox(view, "Row", {0, 150}, {200, 500});
         },
         {0, 50},
         "Row"},
        {"inactive passes through",
         [](SceneTree& t) {
             Pair(t);
             B(t).SetActive(false);
         },
         {30, 0},
         "A"},
        {"inactive parent hides its children",
         [](SceneTree& t) {
             Pair(t);
             Node& p = t.SceneRoot().CreateChild("P");
             AddBox(p, "C", {30, 0}, {50, 50});
             p.SetActive(false);
         },
         {30, 0},
         "B"},
        {"alpha 0 passes through",
         [](SceneTree& t) {
             Pair(t);
             B(t).tint.a = 0.0f;
         },
         {30, 0},
         "A"},
        {"alpha 0 of a parent counts",
         [](SceneTree& t) {
             AddBox(t.SceneRoot(), "A", {0, 0}, {200, 200});
             Node& p = t.SceneRoot().CreateChild("P");
             p.tint.a = 0.0f;
             // C has full alpha of its own, so looking at the node's own tint would not be enough;
             // the alphas down the tree must be combined.
             AddBox(p, "C", {0, 0}, {200, 200}).tint.a = 1.0f;
         },
         {0, 0},
         "A"},
        {"faint still catches",
         [](SceneTree& t) {
             Pair(t);
             B(t).tint.a = 0.05f;
         },
         {30, 0},
         "B"},
        {"raycastTarget false passes through",
         [](SceneTree& t) {
             Pair(t);
             B(t).GetComponent<Box>()->raycastTarget = false;
         },
         {30, 0},
         "A"},
        {"disabled drawable passes through",
         [](SceneTree& t) {
             Pair(t);
             B(t).GetComponent<Box>()->SetEnabled(false);
         },
         {30, 0},
         "A"},
        {"a pointer handler alone catches",
         [](SceneTree& t) {
             AddBox(t.SceneRoot(), "A", {0, 0}, {200, 200});
             Node& h = t.SceneRoot().CreateChild("H");
             h.size = {100, 100};
             h.AddComponent<Catcher>();
         },
         {0, 0},
         "H"},
        {"a plain node does not catch",
         [](SceneTree& t) {
             AddBox(t.SceneRoot(), "A", {0, 0}, {200, 200});
             t.SceneRoot().CreateChild("Plain").size = {300, 300};
         },
         {0, 0},
         "A"},
        {"rotated: a corner direction reaches further",
         [](SceneTree& t) {
             // Turned by 45 degrees, the corners lie on the axes at 50 * 1.414 = 70.7 from the
             // centre, so x = 60 is inside, though the unturned box ends at 50.
             AddBox(t.SceneRoot(), "R", {0, 0}, {100, 100}).rotation.z = 45.0f;
         },
         {60, 0},
         "R"},
        {"rotated: the old corner is outside",
         [](SceneTree& t) {
             // The point (45, 45) is 63.6 from the centre along a diagonal, where the turned
             // square now ends at 50.
             AddBox(t.SceneRoot(), "R", {0, 0}, {100, 100}).rotation.z = 45.0f;
         },
         {45, 45},
         ""},
        {"scaled up",
         [](SceneTree& t) {
             AddBox(t.SceneRoot(), "S", {0, 0}, {100, 100}).scale = {2, 2, 1};
         },
         {90, 0},
         "S"},
        {"scaled down by the parent",
         [](SceneTree& t) {
             Node& p = t.SceneRoot().CreateChild("P");
             p.scale = {0.5f, 0.5f, 1};
             AddBox(p, "S", {0, 0}, {100, 100});
         },
         {30, 0},
         ""},
        {"scaled to nothing",
         [](SceneTree& t) {
             // A zero scale cannot be inverted to map the point into the node, so this checks that
             // such a node is simply not hit.
             AddBox(t.SceneRoot(), "Z", {0, 0}, {100, 100}).scale = {0, 0, 1};
         },
         {0, 0},
         ""},
        {"anchored to the parent's corner",
         [](SceneTree& t) {
             // Anchor (0, 1) is the top left corner, at (-360, 640) on a 720 by 1280 frame. The
             // centre then lies at (-310, 590), and the box of 100 covers the point (-300, 600).
             AddBox(t.SceneRoot(), "K", {50, -50}, {100, 100}).anchor = {0, 1};
         },
         {-300, 600},
         "K"},
        {"persistent root above the scene",
         [](SceneTree& t) {
             AddBox(t.SceneRoot(), "Late", {0, 0}, {200, 200});
             AddBox(t.PersistentRoot(), "Kept", {0, 0}, {100, 100});
         },
         {0, 0},
         "Kept"},
        {"scene below a persistent node elsewhere",
         [](SceneTree& t) {
             AddBox(t.SceneRoot(), "Late", {0, 0}, {200, 200});
             AddBox(t.PersistentRoot(), "Kept", {300, 0}, {100, 100});
         },
         {0, 0},
         "Late"},
    };
    for (auto& c : cases) {
        SceneTree tree;
        c.build(tree);
        Node* hit = HitTest::Pick(tree, c.point);
        EXPECT_EQ(hit ? hit->name : std::string(), c.expected) << c.what;
    }
}

TEST(HitTest, DestroyedNodesPassThroughBeforeTheyAreRemoved) {
    SceneTree tree;
    Pair(tree);
    // Destroy leaves the node in the tree until a later removal, so it is still there when Pick
    // runs and has to be skipped.
    B(tree).Destroy();
    Node* hit = HitTest::Pick(tree, {30, 0});
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->name, "A");
}

TEST(HitTest, RaycastFindsTheTopmostColliderOnTheLayer) {
    HitTest::DefineLayer("LayerItem", 8);
    SceneTree tree;
    // Its collider is given neither size nor radius, so the node's own 100 by 100 box is what
    // counts.
    Node& item = tree.SceneRoot().CreateChild("Item");
    item.layer = 8;
    item.size = {100, 100};
    item.AddComponent<engine::ui::Collider>();
    Node& coin = tree.SceneRoot().CreateChild("Coin");
    coin.layer = 8;
    coin.position = {200, 0, 0};
    coin.tint.a = 0.0f;  // transparency does not matter to colliders
    // A radius makes the area a circle: (225, 25) is 35.4 from the centre at (200, 0) and hits,
    // (235, 35) is 49.5 away and misses.
    coin.AddComponent<engine::ui::Collider>().radius = 40.0f;
    Node& cover = AddBox(tree.SceneRoot(), "Cover", {0, 0}, {1000, 1000});
    cover.AddComponent<engine::ui::Collider>();  // layer 0, above everything
    Node& hidden = tree.SceneRoot().CreateChild("Hidden");
    hidden.layer = 8;
    hidden.size = {50, 50};
    hidden.position = {0, 300, 0};
    hidden.AddComponent<engine::ui::Collider>();
    hidden.SetActive(false);

    struct Case {
        Vector2 point;
        const char* layer;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {{10, 10}, "LayerItem", "Item"}, {{10, 10}, "Default", "Cover"}, {{225, 25}, "LayerItem", "Coin"},
        {{235, 35}, "LayerItem", ""},    {{0, 300}, "LayerItem", ""},    {{10, 10}, "NoSuchLayer", ""},
    };
    for (auto& c : cases) {
        Node* hit = HitTest::RaycastLayer(tree, c.point, c.layer);
        EXPECT_EQ(hit ? hit->name : std::string(), c.expected) << c.layer << " at " << c.point.x << "," << c.point.y;
    }
    // A collider box of its own size, moved by its offset, inside the node's turned frame.
    auto* box = item.GetComponent<engine::ui::Collider>();
    box->size = {40, 20};
    box->offset = {0, 30};
    item.rotation.z = 90.0f;
    // The quarter turn carries the offset (0, 30) to (-30, 0), so the collider now covers x from
    // -40 to -20 and y from -20 to 20. The unturned place at (0, 30) must miss.
    EXPECT_EQ(HitTest::RaycastLayer(tree, {-30, 0}, 8), &item);
    EXPECT_EQ(HitTest::RaycastLayer(tree, {0, 30}, 8), nullptr);
}

}  // namespace

namespace {

// A button too small for a finger takes touches on 9 mm around its centre at the screen's density; a
// plain picture of the same size does not grow, nor does anything while the density is unknown.
TEST(HitTest, ButtonsTakeTouchesOnAFingersWidth) {
    auto& screen = engine::platform::ScreenMetrics::Main();
    auto& input = engine::input::Input::Main();
    struct Case {
        const char* what;
        float dpi;  // 0: unknown
        bool button;
        float scale;  // the parent's scale
        Vector2 point;
        bool hit;
    };
    // At 320 dpi on 720 pixels, 9 mm = 113.4 layout units: half of it is 56.7 around the centre.
    const Case cases[] = {
        {"inside the face", 320, true, 1, {20, 0}, true},
        {"beyond the face, within 9 mm", 320, true, 1, {55, 0}, true},
        {"beyond 9 mm", 320, true, 1, {58, 0}, false},
        {"a picture does not grow", 320, false, 1, {55, 0}, false},
        {"unknown density", 0, true, 1, {55, 0}, false},
        {"a scaled-down parent: still 9 mm on screen", 320, true, 0.5f, {0, 55}, true},
        {"a larger face keeps its size", 320, true, 4, {75, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Resetting forgets the density of the previous case, so a case with dpi 0 runs with it
        // unknown.
        screen.Reset();
        if (c.dpi > 0) screen.SetDpi(c.dpi);
        input.SetScreenPixels(720, 1280);
        SceneTree tree;
        Node& parent = tree.SceneRoot().CreateChild("Parent");
        // At scale 0.5 the face reaches 10 from the centre, yet touches still count up to 56.7; at
        // scale 4 it reaches 80, more than the minimum, and is used as it is.
        parent.scale = {c.scale, c.scale, 1.0f};
        Node& face = AddBox(parent, "Face", {0, 0}, {40, 40});
        if (c.button) face.AddComponent<engine::ui::Button>();
        Node* hit = HitTest::Pick(tree, c.point);
        EXPECT_EQ(hit == &face, c.hit);
    }
    // The metrics are shared by the process, so the density must not remain for later tests.
    screen.Reset();
}

}  // namespace
