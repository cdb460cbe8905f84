/*
 * Walks the balance screens of the table from menu to statement and back, once with cards and once
 * with colour buttons. A rig builds the Game scene around two seated players, and the tests press
 * buttons or push keys, let frames pass, then read the table's step, its popupStep2 and popupStep3
 * handles and the logo flag. Step 1 is the menu, 2 the machine and 3 a statement on top of it.
 * Players, card mode and logo state are statics of MyUtil, so the rig resets them before building
 * and again on teardown. How many frames pass between two presses is part of what is tested.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/recording/RecordingAudioDevice.h"
#include "engine/input/Input.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/SceneLoader.h"
#include "engine/layout/TemplateLibrary.h"
#include "engine/platform/FileSystem.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/Button.h"
#include "game/GameTypes.h"
#include "game/cardreader/CardPosition.h"
#include "game/core/Ledger.h"
#include "game/core/MyUtil.h"
#include "game/core/Player.h"
#include "game/machines/ScreenBalance.h"
#include "game/machines/ScreenBalanceMachine.h"
#include "game/services/ManagerTime.h"
#include "game/table/ManagerGame.h"
#include "tests/support/AppTestFrame.h"

using engine::scene::Node;
using game::ManagerGame;
using game::MyUtil;
using Colour = MyUtil::ColorPinType;
using PlayerRef = std::shared_ptr<game::Player>;

namespace {

// The Game scene with the app's managers on a live app frame of 720 x 1280 pixels, a fresh data folder
// and a roster of Ana (red) and Beto (blue) whose ledger was opened with 1000 each.
class StatementRig {
public:
    explicit StatementRig(bool withCards) {
        game::RegisterGameTypes();
        // mkdtemp writes the chosen name over the trailing XXXXXX, so it needs a writable buffer
        // and not a temporary or a literal.
        std::string pattern = (std::filesystem::temp_directory_path() / "maq-statement-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        engine::platform::FileSystem::SetDataFolder(folder);
        MyUtil::Reset();
        MyUtil::playWithCards = withCards;
        ana = Seat("Ana", Colour::Red);
        beto = Seat("Beto", Colour::Blue);
        game::Ledger::Open(1000);
        // The balance and the ledger entry are two separate updates and have to agree: 1000 + 500
        // = 1500, which the statement later shows as "$ 1.500" with a "+500" row.
        beto->money = 1500;
        game::Ledger::Append(beto, game::Transaction::TransactionType::ReceiveBank, 500);

        tree.SetSceneLoader([](engine::scene::SceneTree& t, const std::string& name) {
            game::ManagerTime::ResetForNewScene();
            if (name == "Empty") return;
            engine::layout::PlaceInScene(t, engine::layout::LayoutLoader::LoadSceneAsset(name));
        });
        tree.LoadSceneNow("Empty");
        tree.AddToScene(engine::layout::TemplateLibrary::Main().Instantiate("Managers"));
        tree.LoadSceneNow("Game");
        Frame();
        Press(*tree.SceneRoot().FindDeep("ButtonStart"));
        Frames(2);
    }
    // The scene is emptied while the player list still stands, then the statics are reset and the
    // folder goes. The error_code overload reports a failed removal without throwing, since an
    // exception leaving a destructor would end the whole test run.
    ~StatementRig() {
        tree.LoadSceneNow("Empty");
        MyUtil::Reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }

    // The id is the list size plus one, so with an empty list Ana gets 1 and Beto 2. The returned
    // pointer shares the player with MyUtil's list, so a change made through ana or beto is what
    // the game sees.
    static PlayerRef Seat(const std::string& name, Colour colour) {
        auto p = std::make_shared<game::Player>(static_cast<std::int32_t>(MyUtil::players.size() + 1), name, 1000,
                                                MyUtil::GetColorByEnum(colour), MyUtil::GetDisabledColorByEnum(colour),
                                                colour);
        MyUtil::players.push_back(p);
        return p;
    }

    ManagerGame& Table() { return *ManagerGame::Instance; }
    void Frame() { app.Frame(); }
    void Frames(int count) { app.Frames(count); }
    void Settle() { Frames(75); }  // a slide of one second and the logo's next check
    // Calls the button directly, without any hit test. ASSERT_NE returns from this function alone,
    // which is why it is void, and the calling test runs on after a failure.
    static void Press(Node& node) {
        auto* button = node.GetComponent<engine::ui::Button>();
        ASSERT_NE(button, nullptr) << node.Path();
        button->Press();
    }

    // Looked up through the handle on each call, so a screen that has been cleared gives null and
    // not a stale pointer.
    game::ScreenBalanceMachine* Machine() {
        Node* screen = Table().popupStep2.Get();
        return screen ? screen->GetComponent<game::ScreenBalanceMachine>() : nullptr;
    }
    game::ScreenBalance* Statement() {
        Node* screen = Table().popupStep3.Get();
        return screen ? screen->GetComponentInChildren<game::ScreenBalance>() : nullptr;
    }
    // A card (its keypad shortcut) or a tap on the colour's button, within one frame.
    void Present(Colour colour) {
        if (MyUtil::playWithCards) {
            static constexpr engine::input::Key KEYS[] = {engine::input::Key::Keypad1, engine::input::Key::Keypad2,
                                                          engine::input::Key::Keypad3, engine::input::Key::Keypad4,
                                                          engine::input::Key::Keypad5, engine::input::Key::Keypad6};
            engine::input::InputEvent down;
            down.type = engine::input::InputEvent::Type::KeyDown;
            // The colour's enum value is the index, so the keys must stand in enum order and the
            // value must lie in 0 to 5.
            down.key = KEYS[static_cast<int>(colour)];
            engine::input::Input::Main().Push(down);
            // This frame runs with the key down. The release pushed below waits for the caller's
            // next frame, so a second card can arrive together with it.
            Frame();
            auto up = down;
            up.type = engine::input::InputEvent::Type::KeyUp;
            engine::input::Input::Main().Push(up);
            return;
        }
        game::ScreenBalanceMachine* machine = Machine();
        ASSERT_NE(machine, nullptr);
        Node* button = colour == Colour::Red ? machine->playerColorRed.Get() : machine->playerColorBlue.Get();
        ASSERT_NE(button, nullptr);
        Press(*button);
    }
    bool ReaderArmed() {
        game::ScreenBalanceMachine* machine = Machine();
        return machine && machine->cardPosition && machine->cardPosition->isEnableCardReader;
    }

    // Declared before device and tree because members are initialised in declaration order and
    // both references are taken from it.
    test_support::AppTestFrame app;
    engine::audio::recording::RecordingAudioDevice& device = app.Device();
    engine::scene::SceneTree& tree = app.Tree();
    std::string folder;
    PlayerRef ana, beto;
};

}  // namespace

TEST(StatementFlowTest, TheMachineOpensOneStatementPerPlayerAndBackReadsTheNextAtOnce) {
    for (bool withCards : {true, false}) {
        SCOPED_TRACE(withCards ? "card" : "colour");
        StatementRig rig(withCards);
        rig.Table().OnClickBalance();
        rig.Settle();
        ASSERT_NE(rig.Machine(), nullptr);
        EXPECT_EQ(rig.Table().step, 2);
        EXPECT_FALSE(MyUtil::isLogoIn) << "the logo leaves while the machine stands in the middle";

        rig.Present(Colour::Blue);
        // Kept for comparison alone: a second screen would put another node in the handle. Two
        // empty handles would also compare equal, so the check on Statement() below rules that
        // out.
        Node* first = rig.Table().popupStep3.Get();
        rig.Present(Colour::Red);  // a fast second tap or card while the strip moves on
        rig.Frame();
        EXPECT_EQ(rig.Table().popupStep3.Get(), first) << "one statement";
        ASSERT_NE(rig.Statement(), nullptr);
        EXPECT_EQ(rig.Statement()->textPlayerName1->GetText(), "Beto");
        EXPECT_EQ(rig.Statement()->textBalance1->GetText(), "$ 1.500");
        EXPECT_EQ(rig.Statement()->transactionValues[1]->GetText(), "+500");
        EXPECT_EQ(rig.Table().step, 3);
        EXPECT_FALSE(rig.ReaderArmed());
        rig.Settle();
        EXPECT_TRUE(MyUtil::isLogoIn) << "the logo comes back over the statement";

        rig.Table().OnClickBack();
        EXPECT_EQ(rig.Table().step, 2);
        if (withCards) {
            EXPECT_TRUE(rig.ReaderArmed()) << "re-armed as the strip starts moving";
        }
        // Five frames are far less than the one-second slide, so both statements exist for a
        // while. Ana's name is read again after Settle because the end of Beto's slide must not
        // clear the newer statement.
        rig.Frames(5);
        rig.Present(Colour::Red);  // while Beto's statement still slides away
        rig.Frame();
        ASSERT_NE(rig.Statement(), nullptr);
        EXPECT_EQ(rig.Statement()->textPlayerName1->GetText(), "Ana");
        rig.Settle();
        ASSERT_NE(rig.Statement(), nullptr);
        EXPECT_EQ(rig.Statement()->textPlayerName1->GetText(), "Ana");
        EXPECT_EQ(rig.ana->money, 1000);
        EXPECT_EQ(rig.beto->money, 1500);

        rig.Table().OnClickBack();
        rig.Settle();
        rig.Table().OnClickBack();
        // In the colour pass Present asserts that the machine exists, so popupStep2 must still
        // hold it right after Back. The press must open nothing, and both handles are empty once
        // the slide has ended.
        rig.Present(Colour::Blue);  // a card laid while the machine slides back to the menu
        rig.Settle();
        EXPECT_EQ(rig.Table().step, 1);
        EXPECT_EQ(rig.Table().popupStep2.Get(), nullptr);
        EXPECT_EQ(rig.Table().popupStep3.Get(), nullptr);
        EXPECT_TRUE(MyUtil::isLogoIn);
    }
}

TEST(StatementFlowTest, HelpClearingTheMachineInTheMiddleBringsTheLogoBack) {
    StatementRig rig(false);
    rig.Table().OnClickBalance();
    rig.Settle();
    EXPECT_FALSE(MyUtil::isLogoIn);
    rig.Table().OnClickHelp();  // clears the step screens where they stand
    // Two frames and not a Settle: clearing on the spot has no slide to wait for, and the logo
    // must return just as quickly.
    rig.Frames(2);
    EXPECT_EQ(rig.Machine(), nullptr);
    EXPECT_TRUE(MyUtil::isLogoIn);
}
