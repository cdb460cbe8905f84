/*
 * Drives the setup scenes on a live app frame by pressing their bound buttons, and checks what
 * follows: scenes asked for, popups opened, sounds played, settings and match state. A test
 * usually calls Enter, which loads a scene, runs its first frame and clears the recorded scenes
 * and audio calls; it then presses a handler by name, runs a frame or more and compares the
 * records. The roster and ledger are statics of MyUtil, so the tests that need a match in memory
 * or on disk build it with Roster before entering the scene. The parameterized suites share the
 * same helpers and run one body over a table of small case structs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Toggle.h"
#include "game/machines/ScreenNewPlayer.h"
#include "game/popups/PopupCardWarning.h"
#include "game/popups/PopupChangeInitialValue.h"
#include "game/popups/PopupSavedGameFound.h"
#include "game/setup/ConfigChooseGameMode.h"
#include "game/setup/ConfigRegisterPlayers.h"
#include "tests/game/setup/SetupScenesFixture.h"

namespace {

using game::ConfigRegisterPlayers;
using game::MyUtil;
using game::Transaction;
using SceneType = game::ManagerScene::SceneType;
using Colour = MyUtil::ColorPinType;

class SetupScenesTest : public SetupScenesFixture {
protected:
    // Registers a player through the scene's own entry, as the registration machine does.
    static void AddPlayer(const std::string& name, Colour colour) {
        // The scene's entry takes both colours as loose components and the enum as a plain
        // integer, so the pin's colour and its disabled shade are looked up and unpacked here.
        auto c = MyUtil::GetColorByEnum(colour);
        auto d = MyUtil::GetDisabledColorByEnum(colour);
        ConfigRegisterPlayers::Instance->AddPlayer(name, c.r, c.g, c.b, c.a, d.r, d.g, d.b, d.a,
                                                   static_cast<std::int32_t>(colour));
    }
    // The registration machines under the scene's canvas.
    int Machines() {
        int count = 0;
        // A machine being destroyed may still be listed among the canvas's children, so such nodes
        // are left out; only the machine that stays is counted.
        if (Node* canvas = ConfigRegisterPlayers::Instance->canvas.Get())
            for (auto& child : canvas->Children())
                if (!child->IsDestroying() && child->GetComponent<game::ScreenNewPlayer>()) ++count;
        return count;
    }
    // The path runs from the scene root and must name a node that carries a Toggle: the result is
    // a reference, so there is no way to answer that none was found.
    engine::ui::Toggle& ToggleAt(const std::string& path) {
        Node* node = tree->SceneRoot().Find(path);
        EXPECT_NE(node, nullptr) << path;
        return *node->GetComponent<engine::ui::Toggle>();
    }
};

TEST_F(SetupScenesTest, TheIntroStartsTheMusicAndHandsOverToTheMenuItself) {
    // SetUp has already asked for the empty scene, which would otherwise stand first in the list.
    // Enter is not used here, because it clears the records after the first frame and could drop
    // the hand-over to the menu.
    device.ClearCalls();
    scenes.clear();
    tree->LoadSceneNow("Intro");
    Frames(2);
    EXPECT_EQ(scenes, (std::vector<std::string>{"Intro", "MainMenu"}));
    EXPECT_EQ(game::ManagerScene::Instance->actualScene, SceneType::MainMenu);
    auto music = device.PlaysOn(game::ManagerAudio::MUSIC_CHANNEL);
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(device.ClipName(music[0].clip), "Soundtrack1");
    EXPECT_TRUE(music[0].loop);
    // Not a switch through the scene manager: it logs nothing.
    EXPECT_FALSE(engine::platform::Log::Contains("-> MainMenu"));
}

// One control and everything its press must bring about. popupsOpened is compared only when no
// scene was asked for, so the cases that change scene leave it empty.
struct FlowCase {
    SceneType scene;
    const char* handler;
    std::vector<std::string> effects;
    std::vector<std::string> scenesAsked;
    std::vector<std::string> popupsOpened;  // above those of the scene's first frame
};

// GoogleTest finds this overload through the namespace of FlowCase and names a failing case by its
// handler instead of dumping the struct's bytes.
void PrintTo(const FlowCase& c, std::ostream* os) { *os << c.handler; }

class SetupSceneFlow : public SetupScenesTest, public ::testing::WithParamInterface<FlowCase> {};

TEST_P(SetupSceneFlow, EachControlSoundsFirstThenActs) {
    const FlowCase& c = GetParam();
    Roster(2, 10000);
    Enter(c.scene);
    if (c.scene == SceneType::RegisterPlayers) {
        // The registration machine shows the back button once it has somewhere to go back to.
        ConfigRegisterPlayers::Instance->buttonBack->SetActive(true);
        // The action given here asks for no scene and opens no popup, so the back case can expect
        // its sound and nothing else.
        ConfigRegisterPlayers::Instance->SetActionOnBack([] { engine::platform::Log::Write("back action"); });
    }
    // A scene may open popups on its first frame, as the game modes do with their help. They are
    // noted before the press and cut off afterwards: with one PopupNewMod before and two after,
    // opened holds just the second.
    std::vector<std::string> before = Popups();
    ASSERT_TRUE(Press(c.handler));
    Frames(2);
    EXPECT_EQ(Effects(), c.effects);
    EXPECT_EQ(scenes, c.scenesAsked);
    // After a change of scene the popup layer is no longer the one that was measured before the
    // press, so popups and the unchanged scene are checked only when the scene stayed.
    if (scenes.empty()) {
        EXPECT_EQ(game::ManagerScene::Instance->actualScene, c.scene);
        std::vector<std::string> after = Popups();
        // Guards the range below: with fewer popups than before, begin plus before.size() would
        // lie past the end.
        ASSERT_GE(after.size(), before.size());
        std::vector<std::string> opened(after.begin() + static_cast<long>(before.size()), after.end());
        EXPECT_EQ(opened, c.popupsOpened);
    }
}

// Each case lists scene, handler, sounds, scenes asked for and popups opened. A press leads either
// to one scene or to one popup, except the back button of the registration, which only runs the
// action it was given.
INSTANTIATE_TEST_SUITE_P(
    Controls, SetupSceneFlow,
    ::testing::Values(
        FlowCase{SceneType::MainMenu, "ConfigMainMenu.OnClickPlay", {"Click1"}, {"ChooseGameMode"}, {}},
        FlowCase{SceneType::MainMenu, "ConfigMainMenu.OnClickSettings", {"Popup"}, {}, {"PopupSettings"}},
        FlowCase{SceneType::ChooseGameMode, "ConfigChooseGameMode.OnClickButtonHelp", {"Help"}, {}, {"PopupNewMod"}},
        FlowCase{SceneType::ChooseGameMode, "ConfigChooseGameMode.OnClickConfirm", {"Click1"}, {"ChooseCardMode"}, {}},
        FlowCase{SceneType::ChooseGameMode, "ConfigChooseGameMode.OnClickSettings", {"Popup"}, {}, {"PopupSettings"}},
        FlowCase{SceneType::ChooseGameMode, "ConfigChooseGameMode.OnClickBackToMenu", {"Back"}, {"MainMenu"}, {}},
        FlowCase{
            SceneType::ChooseCardMode, "ConfigChooseCardMode.OnClickWithCard", {"Click1"}, {}, {"PopupCardWarning"}},
        FlowCase{
            SceneType::ChooseCardMode, "ConfigChooseCardMode.OnClickWithoutCard", {"Click1"}, {"RegisterPlayers"}, {}},
        FlowCase{SceneType::ChooseCardMode, "ConfigChooseCardMode.OnClickSettings", {"Popup"}, {}, {"PopupSettings"}},
        FlowCase{
            SceneType::ChooseCardMode, "ConfigChooseCardMode.OnClickBackToGameMode", {"Back"}, {"ChooseGameMode"}, {}},
        FlowCase{SceneType::RegisterPlayers, "ConfigRegisterPlayers.OnClickBack", {"Back"}, {}, {}},
        FlowCase{SceneType::RegisterPlayers, "ConfigRegisterPlayers.OnClickSettings", {"Popup"}, {}, {"PopupSettings"}},
        // The two ways forward of the initial amount play no sound.
        FlowCase{SceneType::ChangeValue, "ConfigChangeValue.OnClickContinue", {}, {"Game"}, {}},
        FlowCase{SceneType::ChangeValue, "ConfigChangeValue.OnClickChangeValue", {}, {}, {"PopupChangeInitialValue"}},
        FlowCase{SceneType::ChangeValue, "ConfigChangeValue.OnClickSettings", {"Popup"}, {}, {"PopupSettings"}}));

TEST_F(SetupScenesTest, TheRegistrationBackButtonRunsTheActionItWasGiven) {
    Enter(SceneType::RegisterPlayers);
    auto& scene = *ConfigRegisterPlayers::Instance;
    // The action writes to this local by reference, so it must not run once the test has returned;
    // it is replaced with nullptr further down.
    int runs = 0;
    scene.buttonBack->SetActive(true);
    scene.SetActionOnBack([&runs] { ++runs; });
    ASSERT_TRUE(Press("ConfigRegisterPlayers.OnClickBack"));
    EXPECT_EQ(runs, 1);
    // Without an action the press is still accepted and still plays Back, but the count stays at
    // 1. No frame is run between the presses, so the action has to run within Press itself.
    scene.SetActionOnBack(nullptr);
    ASSERT_TRUE(Press("ConfigRegisterPlayers.OnClickBack"));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(Effects(), (std::vector<std::string>{"Back", "Back"}));
}

TEST_F(SetupScenesTest, PlayWithASavedMatchOffersItAndStaysOnTheMenu) {
    Roster(3, 10000);
    // A balance unlike the 10000 of the other two shows that the popup lists each player's own
    // money.
    MyUtil::players[1]->money = 4200;
    ASSERT_TRUE(Storage().SaveGame());
    // Empties the memory after the save, so that what the popup shows can only come from the file.
    MyUtil::Reset();
    Enter(SceneType::MainMenu);

    ASSERT_TRUE(Press("ConfigMainMenu.OnClickPlay"));
    Frames(3);
    EXPECT_TRUE(scenes.empty());
    EXPECT_EQ(game::ManagerScene::Instance->actualScene, SceneType::MainMenu);
    EXPECT_EQ(Popups(), (std::vector<std::string>{"PopupSavedGameFound"}));
    auto* offer = Shown<game::PopupSavedGameFound>();
    ASSERT_NE(offer, nullptr);
    EXPECT_FALSE(offer->IsShowingDamaged());
    EXPECT_EQ(offer->names[1]->GetText(), "Bruno");
    EXPECT_EQ(offer->balances[1]->GetText(), "$ 4.200");
    // The offer only shows the match: nothing of it is in memory yet.
    EXPECT_TRUE(MyUtil::players.empty());
    EXPECT_EQ(Effects(), (std::vector<std::string>{"Click1"}));
}

TEST_F(SetupScenesTest, PlayingAgainAfterAFinishedMatchStartsWithAnEmptyRoster) {
    // A match ended from the table: its roster and ledger are still in memory, its file is gone.
    Roster(3, 10000);
    // The ledger's lists are indexed by player id, and ids start at 1: list 2 belongs to
    // players[1], Bruno. The extra payment makes this a match that has been played, not just
    // opened.
    MyUtil::transactions[2].push_back({MyUtil::players[1], Transaction::TransactionType::PayBank, 500, nullptr});
    Enter(SceneType::MainMenu);

    ASSERT_TRUE(Press("ConfigMainMenu.OnClickPlay"));
    Frames(2);
    ASSERT_TRUE(Press("ConfigChooseGameMode.OnClickConfirm"));
    Frames(2);
    ASSERT_TRUE(Press("ConfigChooseCardMode.OnClickWithoutCard"));
    Frames(3);
    EXPECT_EQ(scenes, (std::vector<std::string>{"ChooseGameMode", "ChooseCardMode", "RegisterPlayers"}));
    EXPECT_TRUE(MyUtil::players.empty());
    // The old ledger stays until the new match opens its own.
    EXPECT_EQ(MyUtil::transactions.size(), 4u);

    // The message speaks of the first player and all six colours can be picked, which holds only
    // if the screen finds nobody registered. A leftover roster of three would already occupy three
    // colours.
    auto* screen = ConfigRegisterPlayers::Instance->popupNewPlayer->GetComponent<game::ScreenNewPlayer>();
    ASSERT_NE(screen, nullptr);
    EXPECT_NE(screen->textMsg->GetText().find("<b>primeiro jogador</b>"), std::string::npos);
    for (const auto* circle : {&screen->buttonCircleRed, &screen->buttonCircleGreen, &screen->buttonCircleBlue,
                               &screen->buttonCirclePurple, &screen->buttonCircleYellow, &screen->buttonCircleGrey})
        EXPECT_TRUE((*circle)->ActiveInHierarchy());

    // The new player takes id 1, so numbering starts over too. This matters because the id is also
    // the index of the player's ledger list.
    AddPlayer("Zeca", Colour::Grey);
    EXPECT_EQ(MyUtil::players.size(), 1u);
    EXPECT_EQ(MyUtil::players[0]->id, 1);
}

// registered is the size of the roster when NextPlayer is called; anotherMachine tells whether a
// new registration machine is due after it.
struct NextPlayerCase {
    int registered;
    bool anotherMachine;
};

class SetupNextPlayer : public SetupScenesTest, public ::testing::WithParamInterface<NextPlayerCase> {};

TEST_P(SetupNextPlayer, ReplacesTheMachineUnlessTheRosterIsFull) {
    const NextPlayerCase& c = GetParam();
    Enter(SceneType::RegisterPlayers);
    Frame();
    auto& scene = *ConfigRegisterPlayers::Instance;
    // Kept only as an address to compare with the next machine. The node behind it may be
    // destroyed by NextPlayer, so it must not be dereferenced after that call.
    Node* first = scene.popupNewPlayer.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->SiblingIndex(), ConfigRegisterPlayers::MACHINE_SIBLING_INDEX);
    // The index doubles as the colour, so up to six players each get a colour of their own, as a
    // real registration would give them.
    for (int i = 0; i < c.registered; ++i) AddPlayer("P" + std::to_string(i + 1), static_cast<Colour>(i));

    scene.NextPlayer();
    Frames(2);
    // The old machine has to go in both cases. While there is room, exactly one new machine takes
    // its place at the same sibling index, which keeps its drawing order; with a full roster none
    // is left and the scene's handle reads null.
    EXPECT_EQ(Machines(), c.anotherMachine ? 1 : 0);
    Node* next = scene.popupNewPlayer.Get();
    if (c.anotherMachine) {
        ASSERT_NE(next, nullptr);
        EXPECT_NE(next, first);
        EXPECT_EQ(next->SiblingIndex(), ConfigRegisterPlayers::MACHINE_SIBLING_INDEX);
    } else {
        EXPECT_EQ(next, nullptr);
    }
    // NextPlayer only swaps machines; it neither adds nor drops a player.
    EXPECT_EQ(static_cast<int>(MyUtil::players.size()), c.registered);
}

// The cases 5 and 6 lie on both sides of the limit: after five players a sixth is still due, after
// six no machine follows.
INSTANTIATE_TEST_SUITE_P(Rosters, SetupNextPlayer,
                         ::testing::Values(NextPlayerCase{1, true}, NextPlayerCase{5, true}, NextPlayerCase{6, false}));

TEST_F(SetupScenesTest, ContinueStoresTenThousandWhateverTheLastMatchUsed) {
    // The stored amount, the roster and the saved file all start at 25000, so that a 10000 found
    // later must have been written by the press.
    Storage().SetInitialMoney(25000);
    Roster(3, 25000);
    ASSERT_TRUE(Storage().SaveGame());
    Enter(SceneType::ChangeValue);

    ASSERT_TRUE(Press("ConfigChangeValue.OnClickContinue"));
    Frame();
    EXPECT_EQ(scenes, (std::vector<std::string>{"Game"}));
    EXPECT_EQ(Storage().GetInitialMoney(), 10000);
    for (const auto& player : MyUtil::players) {
        EXPECT_EQ(player->money, 10000) << player->name;
        // The ledger is opened again, not added to: each player's list holds a single InitialMoney
        // record of 10000 and no trace of the 25000.
        const auto& list = MyUtil::transactions[static_cast<std::size_t>(player->id)];
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].transactionType, Transaction::TransactionType::InitialMoney);
        EXPECT_EQ(list[0].valuePrice, 10000);
    }
    auto saved = Storage().GetSavedGameData();
    // Two questions in one: saved tells that the read succeeded, saved.Value() that there was a
    // match to read. A missing file passes the first and fails the second.
    ASSERT_TRUE(saved && saved.Value());
    for (const auto& player : saved.Value()->players) EXPECT_EQ(player.money, 10000) << player.name;

    // The next match registers its players with 10000, and the amount popup offers 10000.
    Enter(SceneType::RegisterPlayers);
    AddPlayer("Zeca", Colour::Blue);
    EXPECT_EQ(MyUtil::players[0]->money, 10000);
    Enter(SceneType::ChangeValue);
    ASSERT_TRUE(Press("ConfigChangeValue.OnClickChangeValue"));
    Frame();
    auto* popup = Shown<game::PopupChangeInitialValue>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->sceneChangeValue);
    // The amount is offered as a hint only: the placeholder shows it with a dot between the
    // thousands, while the field itself starts empty.
    EXPECT_EQ(popup->inputInitialValue->placeholder->GetText(), "10.000");
    EXPECT_EQ(popup->inputInitialValue->GetText(), "");
}

// flagBefore is the choice left by an earlier visit. Both ways of closing run with both values, so
// the back key is shown to keep the flag rather than to set it to a fixed value.
struct CardWarningCase {
    const char* name;
    bool flagBefore;
    bool pressOk;  // else the back key closes the warning
};

void PrintTo(const CardWarningCase& c, std::ostream* os) { *os << c.name; }

class SetupCardWarning : public SetupScenesTest, public ::testing::WithParamInterface<CardWarningCase> {};

TEST_P(SetupCardWarning, OnlyTheWarningsOkChoosesCards) {
    const CardWarningCase& c = GetParam();
    Enter(SceneType::ChooseCardMode);
    // Set after Enter, so that nothing the scene does on its first frame can overwrite it.
    MyUtil::playWithCards = c.flagBefore;
    ASSERT_TRUE(Press("ConfigChooseCardMode.OnClickWithCard"));
    Frame();
    ASSERT_EQ(Popups(), (std::vector<std::string>{"PopupCardWarning"}));
    // Opening the warning changes nothing yet.
    EXPECT_EQ(MyUtil::playWithCards, c.flagBefore);

    if (c.pressOk)
        ASSERT_TRUE(Press("PopupCardWarning.OnClickOk"));
    else
        BackKey();
    Frames(2);
    if (c.pressOk) {
        EXPECT_TRUE(MyUtil::playWithCards);
        EXPECT_EQ(scenes, (std::vector<std::string>{"RegisterPlayers"}));
    } else {
        EXPECT_EQ(MyUtil::playWithCards, c.flagBefore);
        EXPECT_TRUE(scenes.empty());
        EXPECT_TRUE(Popups().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, SetupCardWarning,
                         ::testing::Values(CardWarningCase{"OkAfterColours", false, true},
                                           CardWarningCase{"OkAfterCards", true, true},
                                           CardWarningCase{"BackKeyAfterColours", false, false},
                                           CardWarningCase{"BackKeyAfterCards", true, false}));

TEST_F(SetupScenesTest, WithoutCardsChoosesColoursWhateverCameBefore) {
    Enter(SceneType::ChooseCardMode);
    // The opposite of what the button chooses, so the false below can only come from the press.
    MyUtil::playWithCards = true;
    ASSERT_TRUE(Press("ConfigChooseCardMode.OnClickWithoutCard"));
    Frame();
    EXPECT_FALSE(MyUtil::playWithCards);
    EXPECT_EQ(scenes, (std::vector<std::string>{"RegisterPlayers"}));
}

struct ModesCase {
    bool bonus, unexpected;
};

class SetupGameModes : public SetupScenesTest, public ::testing::WithParamInterface<ModesCase> {};

TEST_P(SetupGameModes, TheModesAreStoredOnTheFirstFrameAndOnConfirm) {
    const ModesCase& c = GetParam();
    // What an earlier visit stored.
    Settings().SetInt(game::ManagerStorage::KEY_BONUS_GAME, 1);
    Settings().SetInt(game::ManagerStorage::KEY_UNEXPECTED_GAME, 1);
    Enter(SceneType::ChooseGameMode);
    // The first frame stores the toggles' starting state (both off) and opens the modes' help.
    EXPECT_EQ(Settings().GetInt(game::ManagerStorage::KEY_BONUS_GAME, -1), 0);
    // The fallback -1 is what a missing key would give, and the keys held 1 before the scene
    // opened. A 0 therefore proves that the first frame wrote it.
    EXPECT_EQ(Settings().GetInt(game::ManagerStorage::KEY_UNEXPECTED_GAME, -1), 0);
    EXPECT_EQ(Popups(), (std::vector<std::string>{"PopupNewMod"}));
    BackKey();

    auto& bonus = ToggleAt("Screen/PanelBonus/ToggleBonus");
    auto& unexpected = ToggleAt("Screen/PanelUnexpected/ToggleUnexpected");
    // Both toggles start off, so one press turns a toggle on and an unpressed one stays off; the
    // case's flags are thus the expected end states.
    if (c.bonus) {
        ASSERT_TRUE(bonus.Press());
    }
    if (c.unexpected) {
        ASSERT_TRUE(unexpected.Press());
    }
    Frame();
    // The screen's flags follow the toggles at once, while the stored keys wait for the confirm
    // button.
    auto& screen = *game::ConfigChooseGameMode::Instance;
    EXPECT_EQ(screen.isBonus, c.bonus);
    EXPECT_EQ(screen.isUnexpected, c.unexpected);
    // A toggle alone stores nothing.
    EXPECT_EQ(Settings().GetInt(game::ManagerStorage::KEY_BONUS_GAME, -1), 0);
    EXPECT_EQ(Settings().GetInt(game::ManagerStorage::KEY_UNEXPECTED_GAME, -1), 0);
    // The look must follow isOn in three places: the background sprite on the toggle's own node,
    // the knob on its first child and the text colour on its second. The order of these children
    // is fixed by the layout, and the indexes here depend on it.
    for (auto* toggle : {&bonus, &unexpected}) {
        const bool on = toggle->isOn;
        EXPECT_EQ(toggle->GetNode().GetComponent<engine::ui::Image>()->sprite, on ? "toggle_bg_on" : "toggle_bg_off");
        EXPECT_EQ(toggle->GetNode().Child(0)->GetComponent<engine::ui::Image>()->sprite,
                  on ? "toggle_knob_on" : "toggle_knob_off");
        EXPECT_FLOAT_EQ(toggle->GetNode().Child(1)->GetComponent<engine::ui::Text>()->color.r, on ? 0.2f : 0.25f);
    }

    ASSERT_TRUE(Press("ConfigChooseGameMode.OnClickConfirm"));
    Frame();
    // Confirm writes both keys, also for a mode that is off: the case with only the bonus on must
    // read 1 and 0.
    EXPECT_EQ(Settings().GetInt(game::ManagerStorage::KEY_BONUS_GAME, -1), c.bonus ? 1 : 0);
    EXPECT_EQ(Settings().GetInt(game::ManagerStorage::KEY_UNEXPECTED_GAME, -1), c.unexpected ? 1 : 0);
    EXPECT_EQ(scenes, (std::vector<std::string>{"ChooseCardMode"}));
}

// All four combinations are run, so that swapped keys or one toggle acting on the other would show
// up in the two mixed cases.
INSTANTIATE_TEST_SUITE_P(Choices, SetupGameModes,
                         ::testing::Values(ModesCase{false, false}, ModesCase{true, false}, ModesCase{false, true},
                                           ModesCase{true, true}));

}  // namespace
