/*
 * Covers the way from layout text to live nodes: the messages for broken input, the values a good
 * scene sets, cloning a loaded scene, and replacing one scene by another. Broken input is mostly
 * passed as text built in the test, while the good scene "Round" comes from the fixture files. For
 * that scene the tree first needs InstallSceneLoader, which lets it load scenes by name. Paths in
 * component fields are relative to the node that holds the component.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/layout/LayoutLoader.h"
#include "engine/layout/SceneLoader.h"
#include "engine/scene/SceneTree.h"
#include "tests/engine/layout/LayoutFixture.h"

using namespace engine::layout;
using namespace layouttest;

namespace {

class LayoutLoaderTest : public ::testing::Test {
protected:
    void SetUp() override { UseFixtures(); }
};

// Returns the message of a failed load, or "(loaded)" if there was none, so one comparison covers
// both outcomes. The path given to the loader is the one messages start with; the content comes
// from the argument. An exception of another type is not caught and fails the test.
std::string ErrorOf(const std::string& sceneText) {
    try {
        LayoutLoader("layouts/scenes/Broken.json").LoadScene(sceneText);
    } catch (const LayoutError& e) {
        return e.what();
    }
    return "(loaded)";
}

// One node "Canvas" holding the given component fields and the children A (with a Probe) and B (without).
std::string CanvasWith(const std::string& probeFields) {
    // The comma is added just when there are fields, as JSON allows none before the closing brace.
    // The argument "count": "3" gives {"type": "Probe", "count": "3"}.
    return R"({"nodes": [{"name": "Canvas", "components": [{"type": "Probe")" +
           (probeFields.empty() ? "" : ", " + probeFields) +
           R"(}], "children": [{"name": "A", "components": [{"type": "Probe"}]}, {"name": "B"}]}]})";
}

// Builds from the inside out: each pass wraps the text so far in one more parent. Depth 1 runs no
// pass and gives a single node, depth 3 wraps twice.
std::string NestedNodes(int depth) {
    std::string text = R"({"name": "N"})";
    for (int i = 1; i < depth; ++i) text = R"({"name": "N", "children": [)" + text + "]}";
    return R"({"nodes": [)" + text + "]}";
}

TEST_F(LayoutLoaderTest, BrokenLayoutsNameFileNodePathAndReason) {
    const std::string file = "layouts/scenes/Broken.json: ";
    struct Case {
        std::string text;
        std::string error;
    };
    // Some rows need a second look. "A/../../Hud" goes into A, back to Canvas and up to the
    // scene's root, where this text has no Hud. "B" exists but carries no Probe, so for a
    // component handle that is a different error from a missing path. An empty path is an error
    // too and does not mean the node itself. A node without a name is shown by its index among its
    // siblings, as in "Canvas/[0]".
    const std::vector<Case> cases = {
        {R"({"nodes": [{"name": "Canvas", "children": [{"name": "Step1", "children": [
             {"name": "ButtonPay", "components": [{"type": "Probe", "onClik": "Probe.OnPress"}]}]}]}]})",
         "Canvas/Step1/ButtonPay: unknown field \"onClik\" of Probe"},
        {R"({"nodes": [{"name": "Canvas", "children": [{"name": "Step1", "colour": [1, 0, 0]}]}]})",
         "Canvas/Step1: unknown key \"colour\""},
        {R"({"nodes": [{"name": "Canvas", "components": [{"type": "Prob"}]}]})",
         "Canvas: unknown component type \"Prob\""},
        {R"({"nodes": [{"name": "Canvas", "components": [{"label": "x"}]}]})",
         "Canvas: components[0]: component without \"type\""},
        {CanvasWith(R"("count": "3")"), "Canvas: Probe.count: expected a whole number"},
        {CanvasWith(R"("kind": "Grey")"), "Canvas: Probe.kind: unknown value \"Grey\""},
        {CanvasWith(R"("color": "red")"), "Canvas: Probe.color: expected a list of 2 to 4 numbers"},
        {R"({"nodes": [{"name": "Canvas", "active": 1}]})", "Canvas: active: expected true or false"},
        {R"({"nodes": [{"name": "Canvas", "position": [1, "2"]}]})", "Canvas: position: expected numbers in the list"},
        {R"({"nodes": [{"name": "Canvas", "anchor": "middle"}]})", "Canvas: anchor: unknown anchor \"middle\""},
        {R"({"nodes": [{"name": "Canvas", "tint": "#12345"}]})", "Canvas: tint: expected \"#RRGGBB\" or"},
        {R"({"nodes": [{"name": "Canvas", "tint": [1, 0]}]})", "Canvas: tint: expected [r, g, b(, a)]"},
        {R"({"nodes": [{"name": "Canvas", "children": [{"tag": "x"}]}]})", "Canvas/[0]: node without \"name\""},
        {R"({"nodes": [{"name": "Can/vas"}]})", "[0]: name: invalid node name \"Can/vas\""},
        {R"({"nodes": [{"name": "Canvas", "children": {"name": "A"}}]})",
         "Canvas: \"children\" must be a list of nodes"},
        {CanvasWith(R"("target": "../Missing")"), "Canvas: Probe.target: path not found: \"../Missing\""},
        {CanvasWith(R"("target": "A/../../Hud")"), "Canvas: Probe.target: path not found: \"A/../../Hud\""},
        {CanvasWith(R"("target": "")"), "Canvas: Probe.target: path not found: \"\""},
        {CanvasWith(R"("buddy": "B")"), "Canvas: Probe.buddy: no such component at \"B\""},
        {CanvasWith(R"("items": ["A", "C"])"), "Canvas: Probe.items: path not found: \"C\""},
        {CanvasWith(R"("popup": "PopupSetings")"), "Canvas: Probe.popup: unknown template \"PopupSetings\""},
        {CanvasWith(R"("popup": "../scenes/Round")"), "Canvas: Probe.popup: invalid template name"},
        {CanvasWith(R"("onPress": "Probe.OnPres")"), "Canvas: Probe.onPress: unknown handler \"Probe.OnPres\""},
        {CanvasWith(R"("onPress": "Nobody.OnPress")"), "Canvas: Probe.onPress: unknown handler \"Nobody.OnPress\""},
        {CanvasWith(R"("onPress": "OnPress")"), "Canvas: Probe.onPress: handler must be Type.Method"},
        {CanvasWith(R"("art": "coyn")"), "Canvas: Probe.art: unknown art \"coyn\" (no layouts/art/coyn.svg)"},
        {CanvasWith(R"("art": "../coin")"), "Canvas: Probe.art: invalid art name \"../coin\""},
        {CanvasWith(R"("picture": "coins")"), "Canvas: Probe.picture: unknown art \"coins\""},
        {CanvasWith(R"("picture": 3)"), "Canvas: Probe.picture: expected a string"},
        {NestedNodes(LayoutLoader::MAX_DEPTH + 1), ": nodes nested deeper than"},
        {R"({"nodes": [}")", "invalid JSON: parse error at line 1"},
        {R"([{"name": "Canvas"}])", "a scene is {\"nodes\": [node, ...]}"},
        {R"({"nodes": [], "camera": 1})", "unknown key \"camera\""},
    };
    for (auto& c : cases) {
        std::string error = ErrorOf(c.text);
        // The file must stand at the very start, while the reason may be anywhere after it.
        // Several rows give just the beginning of the reason, such as the parser's message, whose
        // remaining text is not fixed here.
        EXPECT_EQ(error.rfind(file, 0), 0u) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << "expected: " << c.error << "\n     got: " << error;
    }
    // The limit itself is allowed: MAX_DEPTH levels load, and one more gave the error in the
    // table.
    EXPECT_EQ(ErrorOf(NestedNodes(LayoutLoader::MAX_DEPTH)), "(loaded)");
}

TEST_F(LayoutLoaderTest, SceneFilesThatCannotBeLoadedSayWhy) {
    struct Case {
        std::string scene;
        std::string error;
    };
    // A missing file is named with its full path. A name that leads out of the folder is refused
    // as a name, so that message has no file in front.
    const std::vector<Case> cases = {
        {"Nowhere", "layouts/scenes/Nowhere.json: unknown scene \"Nowhere\""},
        {"../templates/Card", "invalid scene name \"../templates/Card\""},
        // The fault lies in the template the scene refers to: its own file and node are named.
        {"UsesBroken", "layouts/templates/BrokenTemplate.json: BrokenTemplate/Inner: unknown field \"lable\" of Probe"},
    };
    for (auto& c : cases) {
        try {
            LayoutLoader::LoadSceneAsset(c.scene);
            // Reached when nothing was thrown; without it a scene that loads by mistake would pass
            // the test.
            ADD_FAILURE() << c.scene << " loaded";
        } catch (const LayoutError& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
}

TEST_F(LayoutLoaderTest, SceneLoadSetsEveryNodeKeyAndFieldBeforeComponentsAwake) {
    SceneTree tree;
    InstallSceneLoader(tree);
    // Set before the load, as the canvas is expected to have this size afterwards.
    tree.SetScreenSize({720.0f, 1560.0f});
    tree.LoadSceneNow("Round");

    Node& root = tree.SceneRoot();
    ASSERT_EQ(root.ChildCount(), 2);
    Node* canvas = root.Find("Canvas");
    Node* panel = root.Find("Canvas/Panel");
    Node* footer = root.Find("Canvas/Footer");
    Node* hud = root.Find("Hud");
    // Stops here if a node is missing, since the lines below dereference these pointers.
    ASSERT_TRUE(canvas && panel && footer && hud);

    EXPECT_EQ(canvas->size, (Vector2{720.0f, 1560.0f}));
    EXPECT_EQ(panel->tag, "Board");
    EXPECT_EQ(panel->position, (Vector3{10.0f, -20.0f, 3.0f}));
    EXPECT_EQ(panel->size, (Vector2{300.0f, 200.0f}));
    EXPECT_EQ(panel->scale, (Vector3{1.5f, 1.5f, 1.5f}));
    EXPECT_EQ(panel->rotation, (Vector3{0.0f, 0.0f, 90.0f}));
    EXPECT_EQ(panel->anchor, (Vector2{0.0f, 1.0f}));
    // Colour parts of this tint are whole bytes divided by 255, so 128 gives about 0.502 and not
    // 0.5.
    EXPECT_EQ(panel->tint, (Color{1.0f, 128.0f / 255.0f, 0.0f, 128.0f / 255.0f}));
    EXPECT_EQ(panel->layer, 2);
    // Inner ends up with Panel's size although Fill lies between them.
    EXPECT_EQ(root.Find("Canvas/Panel/Fill/Inner")->size, (Vector2{300.0f, 200.0f}));
    EXPECT_FALSE(footer->ActiveSelf());
    EXPECT_EQ(footer->anchor, (Vector2{0.25f, 0.0f}));
    EXPECT_EQ(footer->scale, (Vector3{2.0f, 3.0f, 1.0f}));
    EXPECT_EQ(footer->rotation, (Vector3{0.0f, 0.0f, 45.0f}));
    EXPECT_EQ(footer->tint, (Color{1.0f, 0.0f, 0.0f, 1.0f}));

    auto* probe = panel->GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->label, "panel");
    EXPECT_EQ(probe->count, 7);
    EXPECT_FLOAT_EQ(probe->ratio, 0.25f);
    EXPECT_TRUE(probe->flag);
    EXPECT_EQ(probe->kind, Shade::Dark);
    EXPECT_EQ(probe->offset, (Vector3{1.0f, 2.0f, 0.0f}));
    EXPECT_EQ(probe->color, (Color{0.5f, 0.25f, 1.0f, 1.0f}));
    // The typed field gives the path of the asset, while the string field keeps the bare name from
    // the layout.
    EXPECT_EQ(probe->art.AssetPath(), "art/coin.svg");
    EXPECT_EQ(probe->picture, "coin");
    // A sibling declared later in the file and a top-level node reached with "..".
    EXPECT_EQ(probe->target.Get(), footer);
    EXPECT_EQ(probe->outside.Get(), hud);
    EXPECT_EQ(probe->buddy.Get(), root.Find("Canvas/Panel/Title")->GetComponent<Probe>());
    // The list keeps the order of the file and may mix nodes below, beside and above the
    // component's own node.
    EXPECT_EQ(probe->items, (std::vector<Handle<Node>>{root.Find("Canvas/Panel/Title"), footer, hud}));
    // Footer is declared after Panel, so this holds only if paths are resolved once the nodes
    // exist and before components awake.
    EXPECT_TRUE(probe->targetSetAtAwake);
    EXPECT_EQ(probe->popup.name, "Card");
    // A template field is true once it has a prototype, so loading the scene has loaded Card as
    // well.
    ASSERT_TRUE(probe->popup);
    EXPECT_EQ(probe->popup.prototype->name, "Card");
    EXPECT_FALSE(root.Find("Canvas/Panel/Title")->GetComponent<Probe>()->enabled);

    // The handler is named by text in the layout and is looked up from the node passed in; the
    // count shows that Panel's own Probe received the call.
    EXPECT_TRUE(probe->onPress.Invoke(*panel));
    EXPECT_EQ(probe->presses, 1);
}

TEST_F(LayoutLoaderTest, CloneOfALoadedSceneRemapsHandlesInsideAndKeepsThoseOutside) {
    SceneTree tree;
    InstallSceneLoader(tree);
    tree.LoadSceneNow("Round");
    Node& canvas = *tree.SceneRoot().Find("Canvas");

    // The copy is owned by the caller until AddToScene takes it over, hence the move.
    auto copy = canvas.Clone();
    Node& placed = tree.AddToScene(std::move(copy));
    auto* original = canvas.Find("Panel")->GetComponent<Probe>();
    // Original and copy now stand side by side with the same names, so lookups start at placed; a
    // search from the scene root could not tell them apart.
    auto* cloned = placed.Find("Panel")->GetComponent<Probe>();
    ASSERT_TRUE(original && cloned && original != cloned);

    EXPECT_EQ(cloned->target.Get(), placed.Find("Footer"));
    EXPECT_EQ(cloned->buddy.Get(), placed.Find("Panel/Title")->GetComponent<Probe>());
    // One list can need both rules: Title and Footer were copied along and point into the copy,
    // while Hud is outside Canvas and stays the same node.
    EXPECT_EQ(cloned->items, (std::vector<Handle<Node>>{placed.Find("Panel/Title"), placed.Find("Footer"),
                                                        tree.SceneRoot().Find("Hud")}));
    EXPECT_EQ(cloned->outside.Get(), original->outside.Get());
    // Both share the same template reference; cloning does not copy the prototype.
    EXPECT_EQ(cloned->popup, original->popup);
    EXPECT_EQ(cloned->label, "panel");
    EXPECT_EQ(cloned->art, original->art);
    EXPECT_EQ(cloned->picture, "coin");
    EXPECT_EQ(placed.GetComponent<Probe>()->target.Get(), placed.Find("Panel/Title"));
}

TEST_F(LayoutLoaderTest, RequestedSceneReplacesTheCurrentOneAndAnUnknownOneThrows) {
    SceneTree tree;
    InstallSceneLoader(tree);
    tree.LoadSceneNow("Round");
    // A handle rather than a pointer: it becomes empty when its node is destroyed, which proves
    // that the old Canvas went away and was not reused.
    Handle<Node> before = tree.SceneRoot().Find("Canvas");
    // The request alone changes nothing yet; the swap happens in the following Step.
    tree.RequestScene("Round");
    tree.Step();
    EXPECT_TRUE(before.IsEmpty());
    EXPECT_NE(tree.SceneRoot().Find("Canvas/Panel"), nullptr);

    tree.RequestScene("Nowhere");
    try {
        tree.Step();
        ADD_FAILURE() << "unknown scene loaded";
    } catch (const LayoutError& e) {
        EXPECT_EQ(std::string(e.what()), "layouts/scenes/Nowhere.json: unknown scene \"Nowhere\"");
    }
    // The old scene is already gone when the load fails, so the tree is left empty and does not
    // fall back to Round.
    EXPECT_EQ(tree.SceneRoot().ChildCount(), 0);
}

}  // namespace
