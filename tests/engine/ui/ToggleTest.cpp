/*
 * Checks that a toggle flips on a tap or a press, keeps its graphic in step and reports real
 * changes only. A handler bound by name and a listener added in code both write to one journal,
 * which therefore shows their order as well as their number. The input and dispatch are local, so
 * no shared input state needs a reset.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/PointerDispatch.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTypes.h"

using namespace engine::scene;
using namespace engine::input;
using engine::ui::Toggle;

namespace {

std::vector<std::string> journal;

class ModeChooser : public Component {
    MAQ_COMPONENT(ModeChooser)
public:
    static void Describe(ComponentType<ModeChooser>& t) {
        t.Handler("OnChangeValueToogleBonus", &ModeChooser::OnChangeValueToogleBonus);
    }
    void OnChangeValueToogleBonus() {
        // Sender names the toggle only while its handler runs; after the tap the test finds it
        // null again.
        Toggle* toggle = Toggle::Sender();
        journal.push_back(std::string("handler ") + (toggle && toggle->isOn ? "on" : "off"));
    }
};

TEST(Toggle, TapFlipsShowsTheGraphicAndNotifiesOnChangeOnly) {
    static bool registered = false;
    // The guard keeps a repeated run in the same process from registering ModeChooser twice.
    if (!registered) {
        engine::ui::RegisterUiTypes();
        TypeRegistry::Main().Register<ModeChooser>("ModeChooser");
        registered = true;
    }
    journal.clear();
    SceneTree tree;
    Input input;
    PointerDispatch dispatch;
    Node& screen = tree.SceneRoot().CreateChild("Screen");
    screen.AddComponent<ModeChooser>();
    Node& node = screen.CreateChild("ToggleBonus");
    node.size = {300, 100};
    Node& check = node.CreateChild("Check");
    auto& toggle = node.AddComponent<Toggle>();
    toggle.graphic = &check;
    // Both names must match the registered type and the handler name in Describe, as the binding
    // is by text. The component sits on the parent node, not on the toggle's own.
    toggle.onValueChanged = {{"ModeChooser", "OnChangeValueToogleBonus"}};
    toggle.AddListener([](bool on) { journal.push_back(std::string("listener ") + (on ? "on" : "off")); });
    tree.Step();
    EXPECT_FALSE(check.ActiveSelf());  // off at rest

    auto tap = [&] {
        input.Push({InputEvent::Type::FingerDown, 1, {360, 640}});
        input.Push({InputEvent::Type::FingerUp, 1, {360, 640}});
        input.BeginFrame();
        dispatch.Process(tree, input);
        tree.Step();
        input.EndFrame();
    };
    tap();
    EXPECT_TRUE(toggle.isOn);
    EXPECT_TRUE(check.ActiveSelf());
    EXPECT_EQ(journal, (std::vector<std::string>{"handler on", "listener on"}));
    EXPECT_EQ(Toggle::Sender(), nullptr);
    EXPECT_TRUE(toggle.Press());
    EXPECT_FALSE(check.ActiveSelf());
    EXPECT_EQ(journal.back(), "listener off");

    // From here to the end nothing may notify, so the journal must stay empty.
    journal.clear();
    toggle.SetIsOn(false);              // no change
    toggle.SetIsOnWithoutNotify(true);  // set-up from code
    EXPECT_TRUE(check.ActiveSelf());
    toggle.isOn = false;  // a plain write shows by the next frame
    tree.Step();
    EXPECT_FALSE(check.ActiveSelf());
    toggle.interactable = false;
    tap();
    EXPECT_FALSE(toggle.Press());
    EXPECT_FALSE(toggle.isOn);
    EXPECT_EQ(journal, std::vector<std::string>{});
}

}  // namespace
