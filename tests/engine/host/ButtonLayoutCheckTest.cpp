#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/host/ButtonLayoutCheck.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

using namespace engine;
using scene::Node;

namespace {

Node& AddButton(Node& parent, const std::string& name, scene::Vector2 at, scene::Vector2 size) {
    auto node = std::make_unique<Node>(name);
    node->position = {at.x, at.y, 0};
    node->size = size;
    Node& added = parent.AddChild(std::move(node));
    added.AddComponent<ui::Image>();
    added.AddComponent<ui::Button>();
    return added;
}

std::string Joined(scene::SceneTree& tree) {
    std::string all;
    for (auto& p : host::ButtonLayoutCheck::Problems(tree)) all += p + "\n";
    return all;
}

// What a player can tap must lie on the screen (the frame, on a short one) and must not overlap.
TEST(ButtonLayoutCheckTest, FindsButtonsOffTheScreenAndOverlapping) {
    struct Case {
        const char* what;
        scene::Vector2 screen;
        scene::Vector2 second;  // the second button's centre (the first sits at the centre, 200 x 100)
        const char* problem;    // expected in the report, or "" for none
    };
    const Case cases[] = {
        {"apart", {720, 1280}, {0, 300}, ""},
        {"edges touching", {720, 1280}, {0, 100}, ""},
        {"overlapping", {720, 1280}, {0, 60}, ": overlaps "},
        {"off the bottom", {720, 1280}, {0, -620}, "B [-100..100 x -670..-570]: not fully on the screen"},
        {"on a tall screen the same place fits", {720, 1560}, {0, -620}, ""},
        {"in the margin of a short screen", {720, 960}, {300, 0}, "B [150..300 x -38..38]: not fully on the screen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene::SceneTree tree;
        tree.SetScreenSize(c.screen);
        AddButton(tree.SceneRoot(), "A", {0, 0}, {200, 100});
        AddButton(tree.SceneRoot(), "B", c.second, {200, 100});
        std::string report = Joined(tree);
        if (*c.problem == '\0')
            EXPECT_EQ(report, "");
        else
            EXPECT_NE(report.find(c.problem), std::string::npos) << report;
    }
}

// A button under a veil, or one nested in another, is not what a tap reaches: no overlap is reported.
TEST(ButtonLayoutCheckTest, CoveredAndNestedButtonsAreLeftOut) {
    scene::SceneTree tree;
    Node& under = AddButton(tree.SceneRoot(), "Under", {0, 0}, {300, 100});
    AddButton(under, "Inner", {0, 0}, {100, 50});
    EXPECT_EQ(Joined(tree), "");
    auto veil = std::make_unique<Node>("Veil");
    veil->fillParent = true;
    Node& veilNode = tree.AddToScene(std::move(veil));
    veilNode.AddComponent<ui::Image>();
    AddButton(veilNode, "Ok", {0, 20}, {200, 100});
    EXPECT_EQ(Joined(tree), "") << "Under is covered by the veil";
    veilNode.SetActive(false);
    EXPECT_EQ(Joined(tree), "");
}

}  // namespace

// Hit areas measured in millimetres at the screen's density: the smaller axis decides, a box exactly at
// the minimum passes, and overlapping buttons are reported here too.
TEST(ButtonLayoutCheckTest, SmallTargetsMeasuresMillimetresOnBothAxes) {
    struct Case {
        const char* what;
        scene::Vector2 screen;
        float pixelsPerUnit;  // screen pixels per screen layout unit (pixel width / 720)
        float dpi;
        scene::Vector2 size;  // of the one button
        const char* problem;  // expected in the report, or "" for none
    };
    // 9 mm at 320 dpi = 113.4 pixels; at 240 dpi = 85.0 pixels.
    const Case cases[] = {
        {"large enough", {720, 1280}, 1.0f, 320, {120, 120}, ""},
        {"exactly the minimum", {720, 1280}, 1.0f, 320, {113.4f, 113.4f}, ""},
        {"too low", {720, 1280}, 1.0f, 320, {300, 100}, "A [-150..150 x -50..50]: 23.8 x 7.9 mm"},
        {"too narrow", {720, 1280}, 1.0f, 320, {100, 300}, ": 7.9 x 23.8 mm"},
        {"denser pixels, larger units", {720, 1280}, 1.5f, 420, {100, 100}, ""},
        // 480 x 800 is 720 x 1200 layout units; the frame is scaled by 1200 / 1280, so 120 frame units
        // are 112.5 layout units, 75 pixels.
        {"scaled down on a short screen", {720, 1200}, 480.0f / 720.0f, 240, {120, 120}, ": 7.9 x 7.9 mm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene::SceneTree tree;
        tree.SetScreenSize(c.screen);
        AddButton(tree.SceneRoot(), "A", {0, 0}, c.size);
        std::string report;
        for (auto& p : host::ButtonLayoutCheck::SmallTargets(tree, 9.0f, c.pixelsPerUnit, c.dpi / 25.4f))
            report += p + "\n";
        if (*c.problem == '\0')
            EXPECT_EQ(report, "");
        else
            EXPECT_NE(report.find(c.problem), std::string::npos) << report;
    }
    scene::SceneTree tree;
    AddButton(tree.SceneRoot(), "A", {0, 0}, {200, 200});
    AddButton(tree.SceneRoot(), "B", {150, 0}, {200, 200});
    auto problems = host::ButtonLayoutCheck::SmallTargets(tree, 9.0f, 1.0f, 320 / 25.4f);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(": overlaps "), std::string::npos) << problems[0];
}

// A gallery's own bar (a node named with the gallery-only prefix) is left out, with what lies inside it;
// the same small, overlapping buttons anywhere else are reported.
TEST(ButtonLayoutCheckTest, SmallTargetsLeavesOutGalleryOnlyControls) {
    for (const char* barName : {"GalleryOnlyBar", "Bar"}) {
        SCOPED_TRACE(barName);
        scene::SceneTree tree;
        Node& bar = tree.SceneRoot().CreateChild(barName);
        bar.size = {720, 100};
        AddButton(bar, "Small", {-200, 0}, {60, 60});
        AddButton(bar, "Wide", {0, 0}, {200, 60});
        AddButton(tree.SceneRoot(), "Player", {0, -40}, {200, 200});
        auto problems = host::ButtonLayoutCheck::SmallTargets(tree, 9.0f, 1.0f, 320 / 25.4f);
        std::string report;
        for (auto& p : problems) report += p + "\n";
        if (std::string(barName) == "Bar")
            EXPECT_NE(report.find("Bar/Small"), std::string::npos) << report;
        else
            EXPECT_EQ(report, "");
    }
}
