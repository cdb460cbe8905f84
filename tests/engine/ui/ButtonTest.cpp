/*
 * Drives Button through direct Press() calls and through finger events, and compares the order in
 * which handlers and listeners ran. Handler components write to one global journal, which SetUp
 * clears and the tests clear again between steps. Push() queues events in layout coordinates and
 * Frame() runs one full round: input, clock, tree step. The last test loads a panel of widgets
 * from JSON, clones it and taps the clone in the scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/PointerDispatch.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/TypeInfo.h"
#include "engine/time/Clock.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Collider.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTypes.h"

using namespace engine::scene;
using namespace engine::input;
using engine::ui::Button;

namespace {

std::vector<std::string> journal;

// Handler targets: each logs "label.Method".
class ClickTarget : public Component {
    MAQ_COMPONENT(ClickTarget)
public:
    std::string label;
    // The names given here are the ones the onClick entries and the layout JSON use, so they must
    // stay in step with both.
    static void Describe(ComponentType<ClickTarget>& t) {
        t.Field("label", &ClickTarget::label)
            .Handler("OnClickA", &ClickTarget::OnClickA)
            .Handler("OnClickB", &ClickTarget::OnClickB);
    }
    void OnClickA() { journal.push_back(label + ".OnClickA"); }
    void OnClickB() { journal.push_back(label + ".OnClickB"); }
};

// Lives under the persistent root, outside the button's own ancestors, so running its handler
// shows that the search goes beyond the parent chain.
class ClickManager : public Component {
    MAQ_COMPONENT(ClickManager)
public:
    static void Describe(ComponentType<ClickManager>& t) { t.Handler("OnClickPlay", &ClickManager::OnClickPlay); }
    void OnClickPlay() { journal.push_back("Manager.OnClickPlay"); }
};

using Journal = std::vector<std::string>;

// Builds Screen/Row/Play with a ClickTarget on both Screen and Row, so the label in the journal
// tells which of the two was chosen.
class ButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SetUp runs for each test, but the type registry lasts for the whole process; the flag
        // keeps the two test types from being registered again.
        static bool registered = false;
        if (!registered) {
            engine::ui::RegisterUiTypes();
            TypeRegistry::Main().Register<ClickTarget>("ClickTarget");
            TypeRegistry::Main().Register<ClickManager>("ClickManager");
            registered = true;
        }
        journal.clear();
        dispatch.Reset();
        // At this size one layout unit is one pixel, which the offsets in Push() rely on.
        input.SetScreenPixels(720, 1280);
        Node& screen = tree.SceneRoot().CreateChild("Screen");
        screen.AddComponent<ClickTarget>().label = "Screen";
        Node& row = screen.CreateChild("Row");
        row.AddComponent<ClickTarget>().label = "Row";
        Node& node = row.CreateChild("Play");
        node.size = {200, 100};
        button = &node.AddComponent<Button>();
        Node& manager = tree.PersistentRoot().CreateChild("Managers");
        manager.AddComponent<ClickManager>();
    }
    // Input is dispatched before the tree steps, so components already see this frame's press or
    // release when they update.
    void Frame() {
        input.BeginFrame();
        dispatch.Process(tree, input);
        engine::time::Clock::Main().Advance(1.0 / 60.0);
        tree.Step();
        input.EndFrame();
    }
    // Layout coordinates start at the screen centre, so half of 720 x 1280 is added: (0, -300)
    // becomes pixel (360, 340).
    void Push(InputEvent::Type type, Vector2 layout) { input.Push({type, 1, {layout.x + 360, layout.y + 640}}); }

    SceneTree tree;
    Input input;
    PointerDispatch dispatch;
    Button* button = nullptr;
};

TEST_F(ButtonTest, ClickRunsHandlersFromTheNearestComponentThenListeners) {
    button->onClick = {{"ClickTarget", "OnClickA"}, {"ClickManager", "OnClickPlay"}, {"ClickTarget", "OnClickB"}};
    std::vector<Button::ListenerId> ids;
    // Captures ids by reference because the list is still being filled; by the time Press() runs
    // this, all three ids are in it.
    ids.push_back(button->AddListener([&] {
        journal.push_back("first");
        button->RemoveListener(ids[0]);  // removes itself
        button->RemoveListener(ids[1]);  // and the next one, which then does not run
    }));
    ids.push_back(button->AddListener([] { journal.push_back("second"); }));
    ids.push_back(button->AddListener([] { journal.push_back("third"); }));
    ASSERT_TRUE(button->Press());
    // Handlers run in list order, then listeners in the order they were added. "second" is missing
    // because "first" removed it during the same press, yet "third" is not skipped.
    EXPECT_EQ(journal, (Journal{"Row.OnClickA", "Manager.OnClickPlay", "Row.OnClickB", "first", "third"}));
    journal.clear();
    ASSERT_TRUE(button->Press());
    EXPECT_EQ(journal, (Journal{"Row.OnClickA", "Manager.OnClickPlay", "Row.OnClickB", "third"}));

    // The nearest live component of the type wins: with Row's disabled, Screen's runs.
    journal.clear();
    tree.SceneRoot().Find("Screen/Row")->GetComponent<ClickTarget>()->SetEnabled(false);
    // Clears what AddListener added; the onClick entries stay and run below.
    button->RemoveAllListeners();
    button->Press();
    EXPECT_EQ(journal, (Journal{"Screen.OnClickA", "Manager.OnClickPlay", "Screen.OnClickB"}));
}

TEST_F(ButtonTest, PressGoesThroughTheSameHandlingAsATap) {
    button->onClick = {{"ClickManager", "OnClickPlay"}};
    button->onPointerDown = {{"ClickTarget", "OnClickA"}};
    button->onPointerUp = {{"ClickTarget", "OnClickB"}};
    Push(InputEvent::Type::FingerDown, {0, 0});
    // The release is 10 units off the press point but still on the 200 x 100 button, so it counts
    // as a click.
    Push(InputEvent::Type::FingerUp, {10, 10});
    Frame();
    Journal tapped = journal;
    EXPECT_EQ(tapped, (Journal{"Row.OnClickA", "Row.OnClickB", "Manager.OnClickPlay"}));
    journal.clear();
    EXPECT_TRUE(button->Press());
    EXPECT_EQ(journal, tapped);

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // "destroyed" has to stay last: the loop can undo the other three changes before each row, but
    // not that one.
    const std::vector<Case> refused = {
        {"not interactable", [&] { button->SetInteractable(false); }},
        {"hidden", [&] { button->GetNode().SetActive(false); }},
        {"disabled", [&] { button->SetEnabled(false); }},
        {"destroyed", [&] { button->GetNode().Destroy(); }},
    };
    for (auto& c : refused) {
        button->SetInteractable(true);
        button->GetNode().SetActive(true);
        button->SetEnabled(true);
        c.change();
        journal.clear();
        EXPECT_FALSE(button->Press()) << c.what;
        // The journal was cleared before Press(), so the check at the end of the row covers both
        // the direct press and this tap.
        Push(InputEvent::Type::FingerDown, {0, 0});
        Push(InputEvent::Type::FingerUp, {0, 0});
        input.BeginFrame();
        dispatch.Process(tree, input);
        input.EndFrame();
        EXPECT_EQ(journal, Journal{}) << c.what;
    }
}

TEST_F(ButtonTest, TargetGraphicShowsTheStateColourAndHeldRunsEachFrame) {
    Node& graphic = button->GetNode().CreateChild("Graphic");
    button->targetGraphic = &graphic;
    button->pressedColor = {0.5f, 0.5f, 0.5f, 1};
    button->disabledColor = {1, 1, 1, 0.25f};
    button->onPointerHeld = {{"ClickTarget", "OnClickA"}};
    // A starting colour unlike any of the button's states, so the first check passes only if the
    // button wrote the tint.
    graphic.tint = {0, 0, 0, 0};
    Frame();
    EXPECT_EQ(graphic.tint, button->normalColor);

    Push(InputEvent::Type::FingerDown, {0, 0});
    Frame();
    EXPECT_EQ(graphic.tint, button->pressedColor);
    Frame();
    // The held handler runs in the frame of the press and again in the next one, with no new event
    // needed.
    EXPECT_EQ(journal, (Journal{"Row.OnClickA", "Row.OnClickA"}));
    // The button reaches 50 units above its centre, so 300 is well outside it.
    Push(InputEvent::Type::FingerMove, {0, 300});  // slides off: looks at rest, held stops
    Frame();
    EXPECT_EQ(graphic.tint, button->normalColor);
    EXPECT_EQ(journal.size(), 2u);
    Push(InputEvent::Type::FingerMove, {0, 0});
    Frame();
    EXPECT_EQ(graphic.tint, button->pressedColor);
    Push(InputEvent::Type::FingerUp, {0, 0});
    Frame();
    EXPECT_EQ(graphic.tint, button->normalColor);

    button->SetInteractable(false);
    // No Frame() in between: the setter updates the graphic at once, unlike the plain field write
    // below.
    EXPECT_EQ(graphic.tint, button->disabledColor);
    button->interactable = true;  // a plain field write shows by the next frame
    Frame();
    EXPECT_EQ(graphic.tint, button->normalColor);

    // Made not interactable while held: the release of that press still runs, so pressed looks rest.
    button->onPointerUp = {{"ClickTarget", "OnClickB"}};
    button->onClick = {{"ClickManager", "OnClickPlay"}};
    Push(InputEvent::Type::FingerDown, {0, 0});
    Frame();
    button->SetInteractable(false);
    // Drops the entry that the held handler wrote during the press frame, so the next check sees
    // the release alone.
    journal.clear();
    Push(InputEvent::Type::FingerUp, {0, 0});
    Frame();
    // The release handler finishes the press, but the click is withheld because the button is no
    // longer interactable.
    EXPECT_EQ(journal, (Journal{"Row.OnClickB"}));
    EXPECT_EQ(graphic.tint, button->disabledColor);
}

TEST_F(ButtonTest, WidgetsLoadFromLayoutsAndCopyWithTemplates) {
    engine::layout::LayoutLoader loader("templates/Panel.json");
    std::unique_ptr<Node> panel = loader.LoadTemplate(R"({
        "name": "Panel", "size": [720, 1280],
        "components": [{"type": "ClickTarget", "label": "Panel"}],
        "children": [
            {"name": "Play", "size": [200, 100], "position": [0, -300],
             "components": [{"type": "Button", "onClick": ["ClickTarget.OnClickA", "ClickManager.OnClickPlay"],
                             "onPointerDown": ["ClickTarget.OnClickB"], "targetGraphic": "Face",
                             "pressedColor": [0.5, 0.5, 0.5, 1]}],
             "children": [{"name": "Face"}]},
            {"name": "Bonus", "size": [200, 100], "position": [0, 300],
             "components": [{"type": "Toggle", "isOn": true, "graphic": "Check",
                             "onValueChanged": ["ClickTarget.OnClickB"]}],
             "children": [{"name": "Check"}]},
            {"name": "Name", "size": [400, 100],
             "components": [{"type": "TextInput", "textComponent": "Label", "placeholder": "Hint",
                             "characterLimit": 15, "contentType": "integer"}],
             "children": [{"name": "Label", "components": [{"type": "Text"}]},
                          {"name": "Hint", "components": [{"type": "Text", "text": "0"}]}]},
            {"name": "Item", "layer": 8, "components": [{"type": "Collider", "radius": 40, "offset": [0, 10]}]},
            {"name": "Logo", "components": [{"type": "Animator", "playOnStart": "In",
                "clips": [{"name": "In", "keys": [{"time": 0, "alpha": 0}, {"time": 1, "alpha": 1}]}]}]}
        ]})");
    // The checks below read the copy, so they cover loading and cloning together: a field that
    // Clone() misses fails here even if it was loaded correctly.
    std::unique_ptr<Node> copy = panel->Clone();
    Button* play = copy->Find("Play")->GetComponent<Button>();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->targetGraphic.Get(), copy->Find("Play/Face"));  // remapped to the copy's own node
    EXPECT_EQ(play->pressedColor, (Color{0.5f, 0.5f, 0.5f, 1}));
    auto* bonus = copy->Find("Bonus")->GetComponent<engine::ui::Toggle>();
    EXPECT_TRUE(bonus->isOn);
    auto* name = copy->Find("Name")->GetComponent<engine::ui::TextInput>();
    EXPECT_EQ(name->contentType, engine::ui::TextInput::ContentType::Integer);
    EXPECT_EQ(name->characterLimit, 15);
    EXPECT_EQ(copy->Find("Item")->GetComponent<engine::ui::Collider>()->radius, 40.0f);
    EXPECT_EQ(copy->Find("Logo")->GetComponent<engine::ui::Animator>()->clips.size(), 1u);

    // The bonus pointer is read again after this move, so the tree must take over the same node
    // objects and not rebuild them.
    tree.AddToScene(std::move(copy));
    Frame();
    Node* check = tree.SceneRoot().Find("Panel/Bonus/Check");
    EXPECT_TRUE(check->ActiveSelf());
    journal.clear();
    // Both taps are queued for one frame. They land 300 units below and above the centre, clear of
    // the fixture's own button there.
    Push(InputEvent::Type::FingerDown, {0, -300});
    Push(InputEvent::Type::FingerUp, {0, -300});
    Push(InputEvent::Type::FingerDown, {0, 300});
    Push(InputEvent::Type::FingerUp, {0, 300});
    Frame();
    // The first three entries are the button's press and click, the last is the toggle's change
    // handler. "Panel" is the nearest ClickTarget above both widgets.
    EXPECT_EQ(journal, (Journal{"Panel.OnClickB", "Panel.OnClickA", "Manager.OnClickPlay", "Panel.OnClickB"}));
    EXPECT_FALSE(bonus->isOn);
    // The toggle started on, so the tap turned it off and hid its graphic.
    EXPECT_FALSE(check->ActiveSelf());
}

}  // namespace
