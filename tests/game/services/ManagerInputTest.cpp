/*
 * Drives the back key through the input service and checks what it acts on: first an open popup,
 * the higher level before the lower, then the scene's back or settings button, then what the scene
 * itself prescribes, such as a quit question or loading the scene before. The fixture supplies the
 * managers, a scene loader that only records names and adds a popup canvas, and a popup template.
 * Tests set the current scene, place tagged nodes, send key events and look at which nodes are
 * gone, which buttons were clicked, which sounds played and which scenes were loaded. Nodes are
 * removed at the end of a frame, so most checks follow a stepped frame.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/popups/ManagerPopup.h"
#include "game/popups/PopupMessageTitle.h"
#include "game/popups/PopupMessageTitleOk.h"
#include "game/popups/SaveFailureNotice.h"
#include "game/services/ButtonGeneric.h"
#include "game/services/ManagerInput.h"
#include "game/setup/ManagerScene.h"
#include "game/storage/ManagerStorage.h"
#include "tests/game/services/ServicesFixture.h"

using engine::input::InputEvent;
using engine::input::Key;
using engine::scene::Handle;
using engine::scene::Node;
using game::ManagerInput;
using game::ManagerPopup;
using game::ManagerScene;
using game::PopupMessageTitle;
using SceneType = ManagerScene::SceneType;

namespace {

// The managers as the app has them, a scene with its popup layer, and a yes/no popup template
// (tagged as a popup opened on a screen) that the quit question is made from.
class ManagerInputTest : public ServicesFixture {
protected:
    // The base setup comes first, as it makes the tree. The loader must be set before the scene is
    // loaded and the template built before the popup manager points to it. What setup itself
    // loaded and played is cleared at the end, so tests see only their own effects.
    void SetUp() override {
        ServicesFixture::SetUp();
        auto& registry = engine::scene::TypeRegistry::Main();
        // The type registry outlives a single test, so the type is registered only if an earlier
        // test has not done it.
        if (!registry.Find(std::string_view("PopupMessageTitle")))
            registry.Register<PopupMessageTitle>("PopupMessageTitle");
        engine::platform::Device::Main().Reset();
        BuildQuestionTemplate();
        // Each load brings a fresh popup canvas, which Canvas() and the popup manager rely on
        // finding by name.
        tree->SetSceneLoader([this](engine::scene::SceneTree& t, const std::string& name) {
            loaded.push_back(name);
            t.SceneRoot().CreateChild("CanvasPopup");
        });
        tree->LoadSceneNow("Start");
        Node& managers = tree->SceneRoot().CreateChild("Managers");
        managers.AddComponent<ManagerScene>();
        // The manager keeps a pointer to the template, a member of the fixture, so it stays good
        // for the whole test.
        managers.AddComponent<ManagerPopup>().templatePopupMessageTitle = {"PopupMessageTitle", &question};
        input = &managers.AddComponent<ManagerInput>();
        loaded.clear();
        Frame();
        device.ClearCalls();
    }
    void TearDown() override {
        ServicesFixture::TearDown();
        engine::platform::Device::Main().Reset();
    }
    void BuildQuestionTemplate() {
        question.tag = "PopupLevel1";
        auto& title = question.CreateChild("Title").AddComponent<engine::ui::Text>();
        auto& message = question.CreateChild("Message").AddComponent<engine::ui::Text>();
        auto& popup = question.AddComponent<PopupMessageTitle>();
        popup.textTitle = &title;
        popup.textDescription = &message;
    }
    // Sends both halves of a key press with a frame after each, so a helper call works for a key
    // that acts on either half. A key that acted on both would show up as two clicks in the log.
    void Press(Key key) {
        // The back key acts when it goes up, keypad 0 when it goes down.
        KeyEvent(InputEvent::Type::KeyDown, key);
        Frame();
        KeyEvent(InputEvent::Type::KeyUp, key);
        Frame();
    }
    void Back() { Press(Key::Escape); }
    // Changes only the recorded scene and loads nothing, so the nodes a test has placed stay where
    // they are.
    void InScene(SceneType scene) { ManagerScene::Instance->actualScene = scene; }
    // Relies on a scene having been loaded, since the canvas is made by the loader.
    Node& Canvas() { return *tree->SceneRoot().Find("CanvasPopup"); }
    // A screen node with a tag, optionally holding a button that records its clicks (with the standard sound).
    Node& Tagged(const std::string& name, const std::string& tag, bool button = false) {
        Node& node = tree->SceneRoot().CreateChild(name);
        node.tag = tag;
        if (button) {
            node.size = {128, 128};
            node.AddComponent<game::ButtonGeneric>();
            auto& b = node.AddComponent<engine::ui::Button>();
            b.onClick = {{"ButtonGeneric", "CustomMouseClick"}};
            // The listener runs in addition to the bound click sound. The name is copied into it,
            // because it is called long after this function has returned.
            b.AddListener([this, name] { log.push_back(name); });
        }
        return node;
    }
    std::vector<std::string> Log() const { return log; }
    std::vector<Node*> Questions() {
        std::vector<Node*> found;
        // Popups already marked for removal may still be among the children, and are left out so
        // that only open questions count.
        for (auto& child : Canvas().Children())
            if (!child->IsDestroying() && child->GetComponent<PopupMessageTitle>()) found.push_back(child.get());
        return found;
    }

    Node question{"PopupMessageTitle"};
    ManagerInput* input = nullptr;
    std::vector<std::string> log;
    std::vector<std::string> loaded;
};

TEST_F(ManagerInputTest, OneInstanceLivesAcrossScenesAndASecondCopyRemovesItself) {
    EXPECT_EQ(ManagerInput::Instance, input);
    EXPECT_TRUE(input->GetNode().IsPersistent());
    Node& again = tree->SceneRoot().CreateChild("Again");
    again.AddComponent<ManagerInput>();
    // True without a frame in between: the second copy marks its node as soon as it is added.
    EXPECT_TRUE(again.IsDestroying());
    EXPECT_EQ(ManagerInput::Instance, input);
}

TEST_F(ManagerInputTest, LevelTwoThenLevelOneThenTheSceneWithEveryBackKey) {
    InScene(SceneType::Game);
    Handle<Node> low(&Tagged("Settings", "PopupLevel1"));
    Handle<Node> high(&Tagged("Credits", "PopupLevel2"));
    Tagged("Back", "ButtonBack", true);
    // Lets the new nodes go through a frame before the first key arrives.
    Frame();

    Press(Key::Escape);
    EXPECT_FALSE(high);
    EXPECT_TRUE(low);
    Press(Key::AcBack);  // the Android back key
    EXPECT_FALSE(low);
    EXPECT_TRUE(Log().empty());
    Press(Key::Keypad0);
    // Only now, with both popups gone, does a press reach the button. Keypad 0 also went up inside
    // Press, yet there is one click, so the release did not count.
    EXPECT_EQ(Log(), (std::vector<std::string>{"Back"}));
    EXPECT_EQ(Effects(), (std::vector<std::string>{"Click1"}));  // the button's own click sound, once

    // Other keys, and the back key going down or keypad 0 going up, do nothing.
    Tagged("Panel", "PopupLevel1");
    // The digit 0 of the main row is a different key from keypad 0 and must not act as back.
    KeyEvent(InputEvent::Type::KeyDown, Key::Digit0);
    KeyEvent(InputEvent::Type::KeyUp, Key::Return);
    KeyEvent(InputEvent::Type::KeyDown, Key::Escape);
    KeyEvent(InputEvent::Type::KeyDown, Key::AcBack);
    Frame();
    EXPECT_NE(tree->FindWithTag("PopupLevel1"), nullptr);
    KeyEvent(InputEvent::Type::KeyUp, Key::Keypad0);  // (it went down a few frames ago)
    Frame();
    EXPECT_NE(tree->FindWithTag("PopupLevel1"), nullptr);
    KeyEvent(InputEvent::Type::KeyUp, Key::Escape);
    KeyEvent(InputEvent::Type::KeyUp, Key::AcBack);
    Frame();
    EXPECT_EQ(tree->FindWithTag("PopupLevel1"), nullptr);  // both in one frame: one press
    EXPECT_EQ(Log(), (std::vector<std::string>{"Back"}));
}

TEST_F(ManagerInputTest, ThePopupOnTopClosesFirst) {
    InScene(SceneType::Game);
    // Both have the same level, so the order among siblings decides: the one created later lies on
    // top and goes first.
    Handle<Node> first(&Tagged("First", "PopupLevel1"));
    Handle<Node> second(&Tagged("Second", "PopupLevel1"));
    Back();
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
}

TEST_F(ManagerInputTest, APopupClosedByTheKeyRunsNoneOfItsCallbacksNorItsCloseSound) {
    InScene(SceneType::Game);
    Node* popup = ManagerPopup::InstantiatePopupCanvas(ManagerPopup::Instance->templatePopupMessageTitle);
    ASSERT_NE(popup, nullptr);
    // Raised from the template's level 1, so this covers a popup opened above another one.
    popup->tag = "PopupLevel2";
    std::vector<std::string> calls;
    popup->GetComponent<PopupMessageTitle>()->ConfigurePopup(
        "ENCERRAR JOGO?", "", [&calls] { calls.push_back("yes"); }, [&calls] { calls.push_back("no"); });
    Handle<Node> opened(popup);
    Back();
    EXPECT_FALSE(opened);
    // The key destroys the node directly instead of going through yes or no, so neither callback
    // runs and no sound is played.
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(Effects().empty());
}

TEST_F(ManagerInputTest, WhereTheBackButtonIsHiddenTheSettingsButtonIsPressed) {
    struct Case {
        SceneType scene;
        bool backShown, settingsShown;
        std::vector<std::string> pressed;
    };
    const Case cases[] = {
        {SceneType::Game, true, true, {"Back"}},
        {SceneType::Game, false, true, {"Settings"}},
        {SceneType::RegisterPlayers, false, true, {"Settings"}},
        {SceneType::ChangeValue, true, false, {"Back"}},
        {SceneType::Game, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.scene));
        log.clear();
        InScene(c.scene);
        Node& back = Tagged("Back", "ButtonBack", true);
        Node& settings = Tagged("Settings", "ButtonSettings", true);
        // Hidden buttons stay in the scene and keep their tag, so the service has to look at
        // whether they are active and not just whether they exist.
        back.SetActive(c.backShown);
        settings.SetActive(c.settingsShown);
        Back();
        EXPECT_EQ(Log(), c.pressed);
        // Removed, with a frame to complete it, so that the next case does not find the buttons of
        // this one by their tags.
        back.Destroy();
        settings.Destroy();
        Frame();
    }
}

TEST_F(ManagerInputTest, OnTheMainMenuEachPressAsksANewQuitQuestion) {
    InScene(SceneType::MainMenu);
    Back();
    std::vector<Node*> asked = Questions();
    ASSERT_EQ(asked.size(), 1u);
    auto* popup = asked[0]->GetComponent<PopupMessageTitle>();
    // The template's title is expected to be emptied; the question stands in the description.
    EXPECT_EQ(popup->textTitle->GetText(), "");
    EXPECT_EQ(popup->textDescription->GetText(), "Deseja sair?");
    EXPECT_EQ(Effects(), (std::vector<std::string>{"Popup"}));

    // No removes it and nothing else changes; the next press asks again with a new popup.
    Handle<Node> firstQuestion(asked[0]);
    popup->OnClickNo();
    Frame();
    EXPECT_FALSE(firstQuestion);
    EXPECT_FALSE(engine::platform::Device::Main().QuitRequested());
    EXPECT_TRUE(loaded.empty());
    Back();
    asked = Questions();
    ASSERT_EQ(asked.size(), 1u);
    // Compares ids and not addresses, since a new node could be given the memory of the removed
    // one. The handle still knows the id after its node is gone.
    EXPECT_NE(asked[0]->Id(), firstQuestion.Id());

    // With the question open, the key closes it (it is a popup) without quitting.
    Back();
    EXPECT_TRUE(Questions().empty());
    EXPECT_FALSE(engine::platform::Device::Main().QuitRequested());

    Back();
    // Opened by a fresh press, because the previous one had closed the question. Quitting is
    // requested by the yes handler, without a frame.
    Questions()[0]->GetComponent<PopupMessageTitle>()->OnClickYes();
    EXPECT_TRUE(engine::platform::Device::Main().QuitRequested());
}

TEST_F(ManagerInputTest, TheModeChoicesGoBackOneSceneAndTheIntroIgnoresTheKey) {
    struct Case {
        SceneType scene;
        bool withBackButton;
        std::vector<std::string> loaded;
        std::vector<std::string> pressed;
        std::vector<std::string> sounds;
    };
    const Case cases[] = {
        {SceneType::ChooseGameMode, false, {"MainMenu"}, {}, {"Back"}},
        {SceneType::ChooseCardMode, false, {"ChooseGameMode"}, {}, {"Back"}},
        {SceneType::ChooseCardMode, true, {}, {"Back"}, {"Click1"}},  // its own back button wins
        {SceneType::Intro, true, {}, {}, {}},
        {SceneType::TOTAL, true, {}, {}, {}},  // the intro before it hands over
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.scene));
        loaded.clear();
        log.clear();
        device.ClearCalls();
        // Cases share one tree, so the recorded scenes, clicks and sounds are cleared and the
        // scene is set anew for each.
        InScene(c.scene);
        // Stays empty when the case has no button. A handle is used because a scene load during
        // the press may remove nodes, and then there is nothing left to destroy below.
        Handle<Node> back;
        if (c.withBackButton) back = &Tagged("Back", "ButtonBack", true);
        Back();
        EXPECT_EQ(loaded, c.loaded);
        EXPECT_EQ(Log(), c.pressed);
        EXPECT_EQ(Effects(), c.sounds);
        if (Node* node = back.Get()) node->Destroy();
        Frame();
    }
}

TEST_F(ManagerInputTest, ASceneValueOutsideTheTableRaises) {
    InScene(static_cast<SceneType>(42));
    try {
        // Called directly instead of through a key event, so the error arrives here and does not
        // have to pass through the frame loop.
        input->OnBackKey();
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "!!! ERRO !!! ManagerInput - SceneType inexistente");
    }
}

// The save-failure notice is an OK-only popup whose OK carries the flow on (to the table, after the
// registration): the back key must not strand the players by only destroying it.
TEST_F(ManagerInputTest, TheBackKeyOnANoticeWithOnlyAnOkActsAsItsOk) {
    auto& registry = engine::scene::TypeRegistry::Main();
    if (!registry.Find(std::string_view("PopupMessageTitleOk")))
        registry.Register<game::PopupMessageTitleOk>("PopupMessageTitleOk");
    // The tag puts the notice among the popups the key closes, at the same level as the yes/no
    // question.
    Node notice{"PopupMessageTitleOk"};
    notice.tag = "PopupLevel1";
    auto& title = notice.CreateChild("Title").AddComponent<engine::ui::Text>();
    auto& message = notice.CreateChild("Message").AddComponent<engine::ui::Text>();
    auto& ok = notice.AddComponent<game::PopupMessageTitleOk>();
    ok.textTitle = &title;
    ok.textDescription = &message;
    ManagerPopup::Instance->TemplatePopupMessageOk = {"PopupMessageTitleOk", &notice};
    InScene(SceneType::RegisterPlayers);

    // Counts how often the flow goes on, so a second run would be seen as 2.
    int next = 0;
    // The status carries two texts, one for the player and one with the technical cause; only the
    // first appears in the notice, followed by the sentence about playing on.
    game::SaveFailureNotice::After(
        game::ManagerStorage::Status::Failure("Não foi possível salvar a partida: não há espaço livre no aparelho.",
                                              "cannot write \"/x\": File too large"),
        [&next] { ++next; });
    ASSERT_EQ(Canvas().Children().size(), 1u);
    Handle<Node> shown(Canvas().Children().front().get());
    auto* shownText = shown->Find("Message")->GetComponent<engine::ui::Text>();
    EXPECT_EQ(shownText->text, "Não foi possível salvar a partida: não há espaço livre no aparelho." +
                                   game::SaveFailureNotice::TEXT_KEEP_PLAYING);
    Back();
    EXPECT_FALSE(shown);
    EXPECT_EQ(next, 1);
    // The close sound is what tells this path from a plain removal: the key went through the
    // popup's OK, which also ran the continuation.
    EXPECT_EQ(Effects(), std::vector<std::string>{"PopupClose"});
    Back();  // nothing open any more: the key goes to the scene, the flow does not run twice
    EXPECT_EQ(next, 1);

    // An OK notice that nobody waits on is simply closed.
    Node* bare = ManagerPopup::InstantiatePopupCanvas(ManagerPopup::Instance->TemplatePopupMessageOk);
    ASSERT_NE(bare, nullptr);
    Handle<Node> opened(bare);
    Back();
    EXPECT_FALSE(opened);
}

}  // namespace
