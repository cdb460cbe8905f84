/*
 * Drives player registration the way a user would, with typed names, button presses and laid cards
 * on running frames, then checks what is on screen and what was registered and saved.
 * RegistrationRig builds the scene and its helpers chain the steps: name, Next, slide, colour,
 * print, and a finishing button that either brings the next player's screen or asks for the next
 * scene. The order matters, because each step becomes possible through the one before it, and the
 * waits in seconds cover the animations in between. Players, ledger and mode live in MyUtil's
 * static state, so the rig resets it when it is built and when it goes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/recording/RecordingAudioDevice.h"
#include "engine/input/Input.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/SceneLoader.h"
#include "engine/platform/FileSystem.h"
#include "engine/scene/SceneTree.h"
#include "engine/scene/Transform2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"
#include "game/GameTypes.h"
#include "game/core/MyUtil.h"
#include "game/core/Player.h"
#include "game/core/Transaction.h"
#include "game/machines/ScreenNewPlayer.h"
#include "game/popups/ManagerPopup.h"
#include "game/services/ManagerAudio.h"
#include "game/services/ManagerTime.h"
#include "game/setup/ConfigRegisterPlayers.h"
#include "game/setup/ManagerScene.h"
#include "game/storage/ManagerStorage.h"
#include "tests/support/AppTestFrame.h"

using engine::audio::recording::RecordingAudioDevice;
using engine::input::Input;
using engine::input::InputEvent;
using engine::scene::Node;
using engine::scene::SceneTree;
using engine::scene::Vector2;
using game::ConfigRegisterPlayers;
using game::ManagerAudio;
using game::MyUtil;
using game::ScreenNewPlayer;
using Colour = MyUtil::ColorPinType;
using Stage = ScreenNewPlayer::Stage;

namespace {

// Indexed by the numeric value of Colour, so the order has to follow that enum. The names appear
// in failure messages and nowhere else.
const char* const COLOUR_NAMES[] = {"Red", "Green", "Blue", "Purple", "Yellow", "Grey"};

// A fresh data folder, removed afterwards.
struct DataFolder {
    DataFolder() {
        // mkdtemp creates the directory and writes the chosen name over the six X's in the buffer
        // it is given, so the pattern has to be a writable string. The path member takes its own
        // copy before pattern goes out of scope.
        std::string pattern = (std::filesystem::temp_directory_path() / "maq-newplayer-XXXXXX").string();
        path = mkdtemp(pattern.data());
        engine::platform::FileSystem::SetDataFolder(path);
    }
    ~DataFolder() {
        std::error_code ec;
        // The overload with an error code does not report a failed removal by throwing; an
        // exception leaving a destructor would end the whole test run.
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

// The RegisterPlayers scene from its layout on a live app frame, with the managers it talks to
// (time, storage on a fresh data folder, sound on the frame's recording device, scene switching,
// popups). Other scenes are only recorded when asked for.
class RegistrationRig {
public:
    // The defaults give a 720 by 1280 screen at 320 dpi. The mode is set after the reset and
    // before the scene is loaded, so the first screen already comes up in card or colour mode.
    explicit RegistrationRig(bool withCards, int pixelWidth = 720, int pixelHeight = 1280, float dpi = 320.0f)
        : app(pixelWidth, pixelHeight, dpi) {
        game::RegisterGameTypes();
        MyUtil::Reset();
        MyUtil::playWithCards = withCards;
        // Runs for the load at the end of this constructor and for later scene changes. Time is
        // reset for any name, but only RegisterPlayers is built from its layout; another name is
        // just noted, so a test can see that the match was started without building the scene
        // behind it. The lambda holds the rig's address, so the rig must stay where it was
        // constructed.
        tree.SetSceneLoader([this](SceneTree& t, const std::string& name) {
            game::ManagerTime::ResetForNewScene();
            if (name == "RegisterPlayers")
                engine::layout::PlaceInScene(t, engine::layout::LayoutLoader::LoadSceneAsset(name));
            else
                scenesAsked.push_back(name);
        });
        // The managers are added before the scene is loaded, so they are in place when the
        // layout's components run their first frame. The storage component's address is kept
        // because a test sets the initial money through it.
        auto& managers = tree.SceneRoot().CreateChild("Managers");
        managers.AddComponent<game::ManagerTime>();
        storage = &managers.AddComponent<game::ManagerStorage>();
        managers.AddComponent<ManagerAudio>();
        managers.AddComponent<game::ManagerScene>();
        managers.AddComponent<game::ManagerPopup>();
        tree.LoadSceneNow("RegisterPlayers");
        Frames(2);  // the controller's first frame, then the first screen's
    }
    // Runs before the members are destroyed, so the static players and transactions are dropped
    // while the app frame still exists, and the next rig starts from nothing.
    ~RegistrationRig() { MyUtil::Reset(); }

    void Frame() { app.Frame(); }
    void Frames(int count) { app.Frames(count); }
    void Seconds(float seconds) { app.Seconds(seconds); }

    ConfigRegisterPlayers& Scene() { return *ConfigRegisterPlayers::Instance; }
    // Looks the screen up on each call, because registering a player replaces it with a new one
    // and a stored pointer would go stale. Gives null when the scene has no such popup at the
    // moment.
    ScreenNewPlayer* Screen() {
        Node* node = Scene().popupNewPlayer.Get();
        return node ? node->GetComponent<ScreenNewPlayer>() : nullptr;
    }
    // For use while a screen is up: a missing one is recorded as a failure just before the
    // dereference. References taken from the result must not be used after the next player's
    // screen has come.
    ScreenNewPlayer& S() {
        ScreenNewPlayer* screen = Screen();
        EXPECT_NE(screen, nullptr);
        return *screen;
    }

    // A tap through the button's own click handling; false when it cannot be pressed.
    bool Press(Node* node) {
        // A missing node, a node without a button and a button that refuses the press all give
        // false. One frame runs in each of these cases too, so a press costs a frame whether it
        // worked or not; the easing test counts on that frame.
        auto* button = node ? node->GetComponent<engine::ui::Button>() : nullptr;
        bool pressed = button && button->Press();
        Frame();
        return pressed;
    }
    bool PressNext() { return Press(S().GetNode().Find("Popup/NamePane/ButtonNext")); }
    bool PressRegister() { return Press(S().buttonRegister.Get()); }
    bool PressRedo() { return Press(S().buttonRedo.Get()); }
    bool PressStart() { return Press(S().buttonStartMatch.Get()); }
    bool PressBack() { return Press(Scene().buttonBack.Get()); }
    Node* Circle(Colour colour) {
        ScreenNewPlayer& s = S();
        // The array is in the order of the enum, since the colour's value is the index. The
        // returned circle may be switched off, which is what tests of taken colours look at.
        const ScreenNewPlayer::Handle<Node>* circles[] = {&s.buttonCircleRed,    &s.buttonCircleGreen,
                                                          &s.buttonCircleBlue,   &s.buttonCirclePurple,
                                                          &s.buttonCircleYellow, &s.buttonCircleGrey};
        return circles[static_cast<int>(colour)]->Get();
    }

    void LayCard(Colour colour) { app.LayCard(colour, 100); }
    // The colour entry of the mode: the card in card mode, the circle in colour mode.
    void Present(Colour colour) {
        // In colour mode the press must succeed, so this is for colours that are still free. Tests
        // that want a refusal lay the card or call the click method themselves.
        if (MyUtil::playWithCards)
            LayCard(colour);
        else
            EXPECT_TRUE(Press(Circle(colour))) << COLOUR_NAMES[static_cast<int>(colour)];
    }
    // Name, Next, the machine's slide, the colour and the whole print.
    void UpToReceipt(const std::string& name, Colour colour) {
        // The slide lasts one second and gets 1.1; the print gets 2.6. On return the receipt is
        // out and its buttons can be pressed, but the player is not registered yet: that happens
        // with the finishing button.
        S().SetName(name);
        EXPECT_TRUE(PressNext());
        Seconds(1.1f);
        Present(colour);
        Seconds(2.6f);
    }
    // Leaves the rig on the name step of the following player, so calls can be made one after
    // another. The two extra frames match those the constructor gives the first screen.
    void RegisterAnother(const std::string& name, Colour colour) {
        UpToReceipt(name, colour);
        EXPECT_TRUE(PressRegister());
        Seconds(1.1f);  // the paper leaves, the next screen comes
        Frames(2);
    }

    // A missing text component yields a marker string, so a comparison fails with something
    // readable instead of following a null pointer.
    std::string TextOf(const ScreenNewPlayer::Handle<engine::ui::Text>& text) {
        return text.Get() ? text.Get()->GetText() : "<none>";
    }
    // Asks for activity in the hierarchy, so a node that is itself switched on but sits under a
    // hidden parent counts as not shown.
    bool Shown(const ScreenNewPlayer::Handle<Node>& node) { return node.Get() && node.Get()->ActiveInHierarchy(); }
    // Counts the print sounds recorded since this rig was built, over all its players. A test with
    // an earlier receipt has to compare against a count taken beforehand.
    int PrintsPlayed() {
        int prints = 0;
        for (auto& call : device.PlaysOn(ManagerAudio::SOUND_EFFECTS_CHANNEL))
            if (device.ClipName(call.clip) == "Print") ++prints;
        return prints;
    }

    // Declared first, so the data folder is set before the app frame is constructed, and removed
    // after the app frame has been destroyed.
    DataFolder folder;
    test_support::AppTestFrame app;
    // These references point into app, so they have to be declared after it: members are
    // initialised in the order of declaration.
    RecordingAudioDevice& device = app.Device();
    SceneTree& tree = app.Tree();
    game::ManagerStorage* storage = nullptr;
    std::vector<std::string> scenesAsked;
};

// The colours are listed in order of registration and their number is the number of players. It
// cannot exceed six, the length of the name and ordinal tables in the test.
struct MatchCase {
    const char* name;
    bool withCards;
    std::vector<Colour> colours;
    std::int64_t initialMoney;
};

// Two players is the smallest match that can be started and six is the largest. The six-player
// cases list the colours out of enum order, so a mix-up between a player's index and his colour
// would show.
const MatchCase MATCHES[] = {
    {"two by colour", false, {Colour::Red, Colour::Green}, 10000},
    {"three by card", true, {Colour::Grey, Colour::Yellow, Colour::Blue}, 25000},
    {"six by colour",
     false,
     {Colour::Purple, Colour::Red, Colour::Grey, Colour::Blue, Colour::Green, Colour::Yellow},
     10000},
    {"six by card",
     true,
     {Colour::Green, Colour::Purple, Colour::Red, Colour::Yellow, Colour::Blue, Colour::Grey},
     7000},
};

// Registers all but the last player through the register button, inspects the last one's receipt
// and starts the match from it. The result is then checked in three places: the player list, the
// ledger of transactions and the save file.
TEST(ScreenNewPlayerTest, RegistersEveryPlayerAndOpensTheLedgerWithTheInitialMoney) {
    const char* const NAMES[] = {"Ana", "Beto", "Caio", "Duda", "Edu", "Fabi"};
    const char* const ORDINALS[] = {"primeiro", "segundo", "terceiro", "quarto", "quinto", "sexto"};
    for (const auto& match : MATCHES) {
        SCOPED_TRACE(match.name);
        RegistrationRig rig(match.withCards);
        // Set when the first screen is already up, so the money checks below hold only if the
        // amount is read after that and not while the scene is being built.
        rig.storage->SetInitialMoney(match.initialMoney);
        const int count = static_cast<int>(match.colours.size());
        for (int i = 0; i < count; ++i) {
            SCOPED_TRACE(NAMES[i]);
            ASSERT_NE(rig.Screen(), nullptr);
            EXPECT_NE(rig.TextOf(rig.S().textMsg).find(std::string("<b>") + ORDINALS[i] + " jogador</b>"),
                      std::string::npos);
            // Only the colours nobody has taken can be tapped.
            for (int c = 0; c < 6; ++c) {
                // For the first player the loop finds nothing and all six circles must be on. In
                // the card case with Grey and Yellow registered, the third player must find those
                // two off and four on. ActiveSelf reads the circle's own flag, so the check works
                // in card mode as well, where the group of circles is hidden.
                bool taken = false;
                for (int k = 0; k < i; ++k) taken = taken || match.colours[k] == static_cast<Colour>(c);
                EXPECT_EQ(rig.Circle(static_cast<Colour>(c))->ActiveSelf(), !taken) << COLOUR_NAMES[c];
            }
            const bool last = i == count - 1;
            if (!last) {
                rig.RegisterAnother(NAMES[i], match.colours[i]);
                continue;
            }
            rig.UpToReceipt(NAMES[i], match.colours[i]);
            // The receipt: the new player, then the players before him and dashes for the free rows.
            EXPECT_EQ(rig.TextOf(rig.S().textPlayerName), NAMES[i]);
            EXPECT_EQ(rig.S().iconPlayerColor.Get()->color, MyUtil::GetColorByEnum(match.colours[i]));
            for (int row = 0; row < ScreenNewPlayer::PAPER_ROWS; ++row) {
                auto* icon = rig.S().iconRegisteredPlayers[static_cast<std::size_t>(row)].Get();
                EXPECT_EQ(rig.TextOf(rig.S().textRegisteredPlayers[static_cast<std::size_t>(row)]),
                          row < i ? NAMES[row] : "- - - - - - - ");
                EXPECT_EQ(icon->GetNode().ActiveSelf(), row < i);
                // A free row has its icon switched off, so there is no colour to compare. For the
                // third player, rows 0 and 1 carry the first two players and the rest carry
                // dashes.
                if (row < i) {
                    EXPECT_EQ(icon->color, MyUtil::GetColorByEnum(match.colours[row]));
                }
            }
            // The sixth player can only start the match.
            auto* registerButton = rig.S().buttonRegister.Get()->GetComponent<engine::ui::Button>();
            EXPECT_EQ(registerButton->interactable, count < MyUtil::amountMaxPlayers);
            EXPECT_FLOAT_EQ(rig.S().buttonRegisterSprite.Get()->color.a,
                            count < MyUtil::amountMaxPlayers ? 1.0f : 0.3f);
            EXPECT_FLOAT_EQ(rig.S().textRegisterPlayer1.Get()->color.a, count < MyUtil::amountMaxPlayers ? 1.0f : 0.3f);
            // The refused press must leave the receipt as it is, because the start press that
            // follows needs it.
            if (count == MyUtil::amountMaxPlayers) {
                EXPECT_FALSE(rig.PressRegister());
            }
            EXPECT_TRUE(rig.PressStart());
            // Gives the pane its second to slide out; after that the next scene has been asked
            // for.
            rig.Seconds(1.2f);
        }
        EXPECT_EQ(rig.scenesAsked, std::vector<std::string>{"ChangeValue"});
        ASSERT_EQ(static_cast<int>(MyUtil::players.size()), count);
        // The ledger is indexed by player id and ids start at 1, so slot 0 exists but stays empty.
        // Two players therefore make three lists.
        ASSERT_EQ(static_cast<int>(MyUtil::transactions.size()), count + 1);
        EXPECT_TRUE(MyUtil::transactions[0].empty());
        for (int i = 0; i < count; ++i) {
            const auto& p = *MyUtil::players[static_cast<std::size_t>(i)];
            EXPECT_EQ(p.id, i + 1);
            EXPECT_EQ(p.name, NAMES[i]);
            EXPECT_EQ(p.money, match.initialMoney);
            EXPECT_EQ(p.pinColorEnum, match.colours[static_cast<std::size_t>(i)]);
            EXPECT_EQ(p.pinColor, MyUtil::GetColorByEnum(p.pinColorEnum));
            EXPECT_EQ(p.pinColorDisable, MyUtil::GetDisabledColorByEnum(p.pinColorEnum));
            const auto& records = MyUtil::transactions[static_cast<std::size_t>(p.id)];
            ASSERT_EQ(records.size(), 1u);
            EXPECT_EQ(records[0].transactionType, game::Transaction::TransactionType::InitialMoney);
            // Compares pointers: the record must refer to the very player in the list and not to
            // an equal copy.
            EXPECT_EQ(records[0].player, MyUtil::players[static_cast<std::size_t>(i)]);
            EXPECT_EQ(records[0].valuePrice, match.initialMoney);
            EXPECT_EQ(records[0].playerDestiny, nullptr);
        }
        // Reads the file back from the rig's own data folder, which shows that starting the match
        // also saved it, with the mode and every player.
        auto saved = game::ManagerStorage::ReadSaveFile(game::ManagerStorage::SavedGamePath());
        ASSERT_TRUE(saved.Ok()) << saved.Error();
        EXPECT_EQ(static_cast<int>(saved.Value().players.size()), count);
        EXPECT_EQ(saved.Value().playWithCards, match.withCards);
    }
}

// Ana takes Red and Beto tries it too. The refusal must keep him at the machine with the second
// message panel, no print and no buttons, and must still let him go on with a free colour.
TEST(ScreenNewPlayerTest, ATakenColourIsRefusedAndAnotherIsAccepted) {
    for (bool withCards : {false, true}) {
        SCOPED_TRACE(withCards ? "card" : "colour");
        RegistrationRig rig(withCards);
        rig.RegisterAnother("Ana", Colour::Red);
        rig.S().SetName("Beto");
        rig.PressNext();
        rig.Seconds(1.1f);
        // Ana's receipt has already made its sound, so the refusal is checked against this count
        // and not against zero.
        const int printsBefore = rig.PrintsPlayed();
        if (withCards)
            rig.LayCard(Colour::Red);
        else
            rig.S().OnClickPointRed();  // its circle is hidden; the entry itself still refuses the colour
        // One frame is enough for the refusal to show. In card mode the checks after it also need
        // to run early, before the reader's pause of a second is over.
        rig.Frame();
        EXPECT_EQ(rig.S().CurrentStage(), Stage::Machine);
        EXPECT_FALSE(rig.Shown(rig.S().stepMachine1));
        EXPECT_TRUE(rig.Shown(rig.S().stepMachine2));
        EXPECT_EQ(rig.PrintsPlayed(), printsBefore);
        EXPECT_FLOAT_EQ(rig.S().rectTransButtons.Get()->scale.x, 0.0f);
        if (withCards) {
            // The template's own card texts stay; the reader takes a new card after a second.
            EXPECT_EQ(rig.TextOf(rig.S().textMessageStep2a), "Esse cartão já foi registrado.");
            EXPECT_FALSE(rig.S().cardPosition.Get()->isEnableCardReader);
            rig.Seconds(1.1f);
            EXPECT_TRUE(rig.S().cardPosition.Get()->isEnableCardReader);
        } else {
            EXPECT_EQ(rig.TextOf(rig.S().textMessageStep2a), "Essa cor já foi escolhida.");
            EXPECT_EQ(rig.TextOf(rig.S().textMessageStep2b), "Escolha outra cor");
        }
        // The back button still leads to the name.
        ASSERT_TRUE(rig.Scene().actionOnBack);
        // In card mode this works because the wait above let the reader come back on. In colour
        // mode no wait is needed after a refusal.
        rig.Present(Colour::Blue);
        rig.Seconds(2.6f);
        EXPECT_EQ(rig.S().CurrentStage(), Stage::Printed);
        EXPECT_EQ(rig.S().playerColorEnum, Colour::Blue);
        EXPECT_TRUE(rig.PressStart());
        rig.Seconds(1.2f);
        ASSERT_EQ(MyUtil::players.size(), 2u);
        EXPECT_EQ(MyUtil::players[1]->pinColorEnum, Colour::Blue);
    }
}

// After a refusal the way back to the name and on again is a fresh request: the refusal of the earlier
// attempt is not shown before any card is laid.
TEST(ScreenNewPlayerTest, BackAfterARefusalThenNextAsksAfresh) {
    for (bool withCards : {false, true}) {
        SCOPED_TRACE(withCards ? "card" : "colour");
        RegistrationRig rig(withCards);
        rig.RegisterAnother("Ana", Colour::Red);
        rig.S().SetName("Beto");
        rig.PressNext();
        rig.Seconds(1.1f);
        if (withCards)
            rig.LayCard(Colour::Red);
        else
            rig.S().OnClickPointRed();  // its circle is hidden; the entry itself refuses the colour
        rig.Frame();
        ASSERT_TRUE(rig.Shown(rig.S().stepMachine2));
        ASSERT_TRUE(rig.PressBack());
        rig.Seconds(1.1f);
        EXPECT_EQ(rig.S().CurrentStage(), Stage::Name);
        rig.PressNext();
        rig.Seconds(1.1f);
        EXPECT_EQ(rig.S().CurrentStage(), Stage::Machine);
        EXPECT_TRUE(rig.Shown(rig.S().stepMachine1));
        EXPECT_FALSE(rig.Shown(rig.S().stepMachine2));
        // Green and not Red, because Red still belongs to Ana; going back to the name does not
        // free a registered colour.
        rig.Present(Colour::Green);
        rig.Seconds(2.6f);
        EXPECT_EQ(rig.S().CurrentStage(), Stage::Printed);
    }
}

TEST(ScreenNewPlayerTest, TheNameIsAskedForAndKeptToTheLimit) {
    struct NameCase {
        const char* typed;
        bool accepted;
        const char* kept;
    };
    // The last name has 14 characters, and its first letter takes two bytes in UTF-8. Cutting
    // after 12 characters keeps 13 bytes; a cut after 12 bytes would lose one letter more, and in
    // other names could split a letter in half.
    const NameCase CASES[] = {
        {"", false, ""},
        {"   ", true, "   "},  // blanks are a name
        {"Ana", true, "Ana"},
        {"ÁgathaCristina", true, "ÁgathaCristi"},  // twelve characters, not bytes
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.typed);
        RegistrationRig rig(false);
        rig.S().SetName(c.typed);
        EXPECT_EQ(rig.S().inputName.Get()->GetText(), c.kept);
        rig.PressNext();
        rig.Seconds(1.1f);
        EXPECT_EQ(rig.S().CurrentStage(), c.accepted ? Stage::Machine : Stage::Name);
        EXPECT_EQ(rig.TextOf(rig.S().textStatus), c.accepted ? "" : "Digite seu nome");
        // The pane holds the name at x 0 and the machine one pane width, 720 units, to the right.
        // Moving the pane to -720 brings the machine in, while a refused name leaves it at 0.
        EXPECT_FLOAT_EQ(rig.S().popup.Get()->position.x, c.accepted ? -720.0f : 0.0f);
        if (c.accepted) {
            EXPECT_EQ(rig.TextOf(rig.S().textTitleStep1), std::string("Bem-vindo, ") + c.kept);
        }
    }
}

// At the limit the status line says so instead of dropping keys silently; shorter again, the note goes.
TEST(ScreenNewPlayerTest, ANameAtTheLimitIsToldSo) {
    RegistrationRig rig(false);
    rig.PressNext();  // nothing typed yet
    EXPECT_EQ(rig.TextOf(rig.S().textStatus), "Digite seu nome");
    struct Case {
        const char* typed;
        const char* status;
    };
    // The cases run in this order on one screen, each starting from the status the one before left
    // behind. "AnaCarolina1" has exactly twelve characters, so the note must appear on reaching
    // the limit and not only when something was cut.
    const Case cases[] = {
        {"Ana", ""},  // typing clears the request for a name
        {"AnaCarolina1", "Máximo de 12 caracteres"},
        {"ÁgathaCristina", "Máximo de 12 caracteres"},  // cut to twelve, and told
        {"Ágatha", ""},
    };
    for (const Case& c : cases) {
        rig.S().SetName(c.typed);
        EXPECT_EQ(rig.TextOf(rig.S().textStatus), c.status) << c.typed;
    }
}

// Texts on this screen use angle brackets for bold type, so a name carrying them could change how
// a text is drawn. The brackets are dropped and everything between them stays, which turns the
// typed name into "bAna/b".
TEST(ScreenNewPlayerTest, ANameCarriesNoTextMarks) {
    RegistrationRig rig(false);
    rig.RegisterAnother("<b>Ana</b>", Colour::Red);
    ASSERT_EQ(MyUtil::players.size(), 1u);
    EXPECT_EQ(MyUtil::players[0]->name, "bAna/b");
}

TEST(ScreenNewPlayerTest, AReceiptWithoutANameIsForTheNumberedPlayer) {
    RegistrationRig rig(false);
    rig.RegisterAnother("Ana", Colour::Red);
    rig.S().SetName("Beto");
    rig.PressNext();
    rig.Seconds(1.1f);
    // Next has already accepted "Beto", so the check for an empty name is past. The receipt must
    // then fall back on the player's number, one registered player plus one, and the same text
    // must become his registered name.
    rig.S().SetName("");  // the name emptied behind the machine's back
    rig.Present(Colour::Green);
    rig.Seconds(2.6f);
    EXPECT_EQ(rig.TextOf(rig.S().textPlayerName), "Jogador 2");
    rig.PressStart();
    rig.Seconds(1.2f);
    ASSERT_EQ(MyUtil::players.size(), 2u);
    EXPECT_EQ(MyUtil::players[1]->name, "Jogador 2");
}

TEST(ScreenNewPlayerTest, TheBackButtonFollowsTheSteps) {
    RegistrationRig rig(true);
    auto& back = *rig.Scene().buttonBack.Get();
    // The reader belongs to the first player's screen, like the machine and the paper fetched
    // further down. None of these references is used after the register press near the end, which
    // replaces that screen.
    auto& reader = *rig.S().cardPosition.Get();
    EXPECT_FALSE(back.ActiveSelf());  // the name step has no way back

    rig.S().SetName("Ana");
    rig.PressNext();
    EXPECT_FALSE(back.ActiveSelf());  // until the machine has slid in
    // The reader is on from the press of Next, while the back button waits for the slide to end. A
    // card can therefore arrive before the machine is in place, which is tried further down.
    EXPECT_TRUE(reader.isEnableCardReader);
    rig.Seconds(1.1f);
    EXPECT_TRUE(back.ActiveSelf());

    // Back from the machine: the name again, the reader off.
    EXPECT_TRUE(rig.PressBack());
    EXPECT_EQ(rig.S().CurrentStage(), Stage::Name);
    EXPECT_FALSE(back.ActiveSelf());
    EXPECT_FALSE(reader.isEnableCardReader);
    rig.Seconds(1.1f);
    EXPECT_FLOAT_EQ(rig.S().popup.Get()->position.x, 0.0f);
    EXPECT_EQ(rig.S().inputName.Get()->GetText(), "Ana");

    // A card laid while the machine slides in: its receipt keeps the back button hidden.
    rig.PressNext();
    rig.LayCard(Colour::Red);
    rig.Seconds(1.1f);
    // The stage is already Printed 1.1 seconds after the card, before the time of a whole print
    // has passed: it stands for the accepted card, not for the end of the animation.
    EXPECT_EQ(rig.S().CurrentStage(), Stage::Printed);
    EXPECT_FALSE(back.ActiveSelf());
    EXPECT_FALSE(reader.isEnableCardReader);

    // The back action is now the redo (what the back key falls back to goes through it too).
    ASSERT_TRUE(rig.Scene().actionOnBack);
    // Together with the 1.1 seconds above this makes the 2.6 seconds of a whole print, so the redo
    // starts from a finished receipt.
    rig.Seconds(1.5f);
    rig.Scene().actionOnBack();
    EXPECT_EQ(rig.S().CurrentStage(), Stage::Machine);
    EXPECT_TRUE(reader.isEnableCardReader);
    rig.Seconds(2.1f);
    auto& machine = *rig.S().rectTransMachine.Get();
    auto& paper = *rig.S().rectTransPaper.Get();
    // After the redo has run its course the machine, the paper and the buttons must be back where
    // they were before any print, or the next receipt would start from the wrong place.
    EXPECT_EQ(machine.position, rig.S().POS_CARD_MACHINE_UP);
    EXPECT_FLOAT_EQ(paper.position.y, ScreenNewPlayer::POS_PAPER_DOWN.y);
    EXPECT_FLOAT_EQ(paper.scale.x, 1.0f);
    EXPECT_FLOAT_EQ(rig.S().rectTransButtons.Get()->scale.x, 0.0f);

    // Another card prints its own colour; the first one is not registered.
    rig.LayCard(Colour::Purple);
    rig.Seconds(2.6f);
    EXPECT_EQ(rig.S().playerColorEnum, Colour::Purple);
    EXPECT_EQ(rig.S().iconPlayerColor.Get()->color, MyUtil::COLOR_PIN_PURPLE);
    EXPECT_TRUE(rig.PressRegister());
    rig.Seconds(1.1f);
    // A player is added by the finishing button and not by the print. The redone Red receipt
    // therefore leaves no trace, and Red is still free for someone else.
    ASSERT_EQ(MyUtil::players.size(), 1u);
    EXPECT_EQ(MyUtil::players[0]->pinColorEnum, Colour::Purple);
    EXPECT_TRUE(MyUtil::GetPlayerByColorEnum(Colour::Red) == nullptr);
}

TEST(ScreenNewPlayerTest, AFinishingButtonTappedTwiceAddsOnePlayer) {
    for (bool startMatch : {false, true}) {
        SCOPED_TRACE(startMatch ? "start match" : "register another");
        RegistrationRig rig(false);
        rig.RegisterAnother("Ana", Colour::Red);
        rig.UpToReceipt("Beto", Colour::Blue);
        // Kept to compare addresses. The register press replaces the screen it points to, so it
        // must not be dereferenced later.
        ScreenNewPlayer* first = rig.Screen();
        if (startMatch) {
            rig.PressStart();
            rig.PressStart();
            rig.PressRedo();  // too late for a redo
        } else {
            // The results of the repeated presses are left out on purpose: what counts is that
            // they add no second Beto, ask for no scene and bring just one new screen.
            rig.PressRegister();
            rig.PressRegister();
            rig.PressStart();
        }
        rig.Seconds(1.2f);
        rig.Frames(2);
        EXPECT_EQ(MyUtil::players.size(), 2u);
        EXPECT_EQ(rig.scenesAsked.size(), startMatch ? 1u : 0u);
        if (!startMatch) {
            EXPECT_NE(rig.Screen(), first);
        }  // the next player's screen
    }
}

// The machine follows the machine scale; the receipt ends at the same place and size on any screen.
TEST(ScreenNewPlayerTest, TheMachineFollowsTheScaleAndTheReceiptEndsInPlace) {
    struct ScreenCase {
        int width, height;
        float dpi;
    };
    // The last two screens have the same pixels and differ in dpi, so they also show how density
    // alone affects the machine.
    for (auto screen : {ScreenCase{720, 1280, 320}, ScreenCase{1080, 2340, 420}, ScreenCase{1080, 2340, 280}}) {
        SCOPED_TRACE(screen.dpi);
        RegistrationRig rig(false, screen.width, screen.height, screen.dpi);
        const float m = game::ManagerScene::Instance->machineScale;
        auto& machine = *rig.S().rectTransMachine.Get();
        EXPECT_FLOAT_EQ(machine.scale.y, m);
        // The height at rest follows the scale. With a scale of 1 it would be 185.7143 - 480 =
        // -294.2857.
        EXPECT_FLOAT_EQ(machine.position.y, m * 185.7143f - 480.0f);
        EXPECT_EQ(rig.S().POS_CARD_MACHINE_UP, (engine::scene::Vector3{720.0f, m * 185.7143f - 480.0f, 0.0f}));
        // At rest the receipt lies behind the machine's body.
        auto paperRest = engine::scene::WorldTransform(*rig.S().rectTransPaper.Get());
        auto body = engine::scene::WorldTransform(*machine.Find("Body"));
        // Half the heights of the body and the paper, 1000 and 760 units before scaling. The two
        // checks compare the upper and lower edges: the paper must not stick out of the body at
        // either end before it is printed.
        const float halfBody = 500.0f * m, halfPaper = 380.0f * m;
        EXPECT_LE(paperRest.ty + halfPaper, body.ty + halfBody);
        EXPECT_GE(paperRest.ty - halfPaper, body.ty - halfBody);

        rig.UpToReceipt("Ana", Colour::Red);
        // Once the receipt is out the machine has gone down to -1080 on all three screens,
        // whatever its scale.
        EXPECT_EQ(machine.position, (engine::scene::Vector3{720.0f, -1080.0f, 0.0f}));
        auto paper = engine::scene::WorldTransform(*rig.S().rectTransPaper.Get());
        EXPECT_NEAR(paper.ty, 103.6642f, 0.05f);
        // The machine sits at 720 inside a pane that has moved to -720, so the receipt ends in the
        // middle. World values are compared because the local ones depend on the machine scale.
        EXPECT_NEAR(paper.tx, 0.0f, 0.05f);
        EXPECT_NEAR(paper.ScaleY(), 0.9f, 1e-4f);
        EXPECT_FLOAT_EQ(rig.S().rectTransButtons.Get()->scale.x, 1.0f);
        // The circles went with the print.
        EXPECT_FALSE(rig.Shown(rig.S().playerColorsWithoutCards));
        EXPECT_EQ(rig.PrintsPlayed(), 1);
    }
}

// Plays the same steps twice, once on a screen that has the new size from the start and once with
// a resize on the way, and expects the same places at the end. The expected values come from the
// first run, so none have to be written down here.
TEST(ScreenNewPlayerTest, AfterAResizeTheMachineAndTheReceiptAreAsAFreshStartAtTheNewSize) {
    // A copy of the values, since the rig they are read from is gone by the time they are
    // compared.
    struct Place {
        engine::scene::Vector3 machineScale, machinePosition, paperScale, paperPosition, up;
    };
    auto placeOf = [](RegistrationRig& rig) {
        ScreenNewPlayer& s = rig.S();
        return Place{s.rectTransMachine.Get()->scale, s.rectTransMachine.Get()->position, s.rectTransPaper.Get()->scale,
                     s.rectTransPaper.Get()->position, s.POS_CARD_MACHINE_UP};
    };
    auto near = [](const char* what, engine::scene::Vector3 got, engine::scene::Vector3 fresh, float within) {
        SCOPED_TRACE(what);
        EXPECT_NEAR(got.x, fresh.x, within);
        EXPECT_NEAR(got.y, fresh.y, within);
        EXPECT_NEAR(got.z, fresh.z, within);
    };
    auto expectSame = [&near](const Place& got, const Place& fresh) {
        near("machine scale", got.machineScale, fresh.machineScale, 1e-4f);
        near("machine position", got.machinePosition, fresh.machinePosition, 1e-2f);
        near("paper scale", got.paperScale, fresh.paperScale, 1e-4f);
        near("paper position", got.paperPosition, fresh.paperPosition, 1e-2f);
        near("machine's place up", got.up, fresh.up, 1e-2f);
    };
    struct Screen {
        int width, height;
        float dpi;
    };
    // A phone turned into a tablet's screen: another machine scale.
    const Screen FROM{720, 1280, 320}, TO{1536, 2048, 320};
    // Where the resize comes: at the machine, halfway through the print, on the printed receipt, and
    // on the machine's way back up after a redo.
    enum class When { Machine, Printing, Printed, Redo };
    for (When when : {When::Machine, When::Printing, When::Printed, When::Redo}) {
        SCOPED_TRACE(static_cast<int>(when));
        // Both runs go through the same waits and differ only in the resize. A print is cut into
        // 1.0 and 1.6 seconds, again 2.6 in all. After a redo the resize comes at 1.2 seconds,
        // before the 2.1 seconds allowed for the way back are over, and the last 2.0 seconds let
        // everything settle.
        auto upTo = [when](RegistrationRig& rig, bool resizeAt, const Screen& to) {
            rig.S().SetName("Ana");
            EXPECT_TRUE(rig.PressNext());
            rig.Seconds(1.1f);
            if (when == When::Machine) {
                if (resizeAt) rig.app.Resize(to.width, to.height, to.dpi);
                rig.Frames(2);
                return;
            }
            rig.Present(Colour::Red);
            rig.Seconds(when == When::Printing ? 1.0f : 2.6f);
            if (when == When::Printing && resizeAt) rig.app.Resize(to.width, to.height, to.dpi);
            if (when == When::Printing) rig.Seconds(1.6f);
            if (when == When::Redo) {
                EXPECT_TRUE(rig.PressRedo());
                rig.Seconds(1.2f);
            }
            if ((when == When::Printed || when == When::Redo) && resizeAt) rig.app.Resize(to.width, to.height, to.dpi);
            rig.Seconds(2.0f);
        };
        Place expected;
        Stage expectedStage;
        {
            // The block ends this rig before the next one is built, because both use the same
            // static instances and the same MyUtil state.
            RegistrationRig fresh(false, TO.width, TO.height, TO.dpi);
            upTo(fresh, false, TO);
            expected = placeOf(fresh);
            expectedStage = fresh.S().CurrentStage();
        }
        RegistrationRig resized(false, FROM.width, FROM.height, FROM.dpi);
        // Were the two scales equal, the resize would change nothing and the comparison below
        // would prove nothing.
        ASSERT_NE(game::ManagerScene::Instance->machineScale, expected.machineScale.y);
        upTo(resized, true, TO);
        EXPECT_EQ(resized.S().CurrentStage(), expectedStage);
        expectSame(placeOf(resized), expected);
    }
}

TEST(ScreenNewPlayerTest, EachModeShowsItsOwnMachine) {
    for (bool withCards : {false, true}) {
        SCOPED_TRACE(withCards ? "card" : "colour");
        RegistrationRig rig(withCards);
        EXPECT_EQ(rig.Shown(rig.S().buttonHelp), withCards);
        EXPECT_EQ(rig.Shown(rig.S().playerColorsWithoutCards), !withCards);
        EXPECT_EQ(rig.TextOf(rig.S().textButtonLabel), withCards ? "REGISTRAR CARTÃO" : "ESCOLHER COR");
        EXPECT_EQ(rig.TextOf(rig.S().textMessageStep1),
                  withCards ? "Encoste o seu cartão no espaço abaixo"
                            : "Escolha a sua cor no espaço abaixo para receber seu saldo inicial.");
        EXPECT_EQ(
            rig.TextOf(rig.S().textMsg),
            "Vamos registrar os jogadores que \n vão participar dessa partida. \n \nEscreva o nome do <b>primeiro "
            "jogador</b>.");
        // The first player cannot start the match yet.
        rig.UpToReceipt("Ana", Colour::Yellow);
        EXPECT_FALSE(rig.S().buttonStartMatch.Get()->GetComponent<engine::ui::Button>()->interactable);
        EXPECT_FLOAT_EQ(rig.S().buttonStartGame.Get()->color.a, 0.3f);
        EXPECT_FLOAT_EQ(rig.S().textStartGame.Get()->color.a, 0.3f);
        // With one player the start button is dimmed and refuses the press, so the popup must
        // still be there afterwards. A match needs two.
        EXPECT_FALSE(rig.PressStart());
        EXPECT_TRUE(rig.Scene().popupNewPlayer.Get() != nullptr);
    }
}

TEST(ScreenNewPlayerTest, TheSceneHoldsTheMachineBetweenTitleAndButtons) {
    RegistrationRig rig(false);
    Node* canvas = rig.Scene().canvas.Get();
    ASSERT_NE(canvas, nullptr);
    // Asserted, so that the child lookups below do not run on a shorter list. The popup has to be
    // at index 1, directly after the title, and not at the end of the canvas.
    ASSERT_GE(canvas->ChildCount(), 4);
    EXPECT_EQ(canvas->Child(0)->name, "Title");
    EXPECT_EQ(canvas->Child(1), rig.Scene().popupNewPlayer.Get());
    EXPECT_EQ(rig.Scene().buttonBack.Get()->tag, "ButtonBack");
    EXPECT_NE(rig.tree.FindWithTag("ButtonSettings"), nullptr);
    auto& roots = rig.tree.SceneRoot().Children();
    EXPECT_EQ(roots.back()->name, "CanvasPopup");
    EXPECT_TRUE(roots.back()->fillParent);
}

// The sliding pane half-way through each of its slides: into the machine and to the end with a
// quadratic ease-out (three quarters of the way), back to the name evenly (half of it).
TEST(ScreenNewPlayerTest, ThePaneSlidesWithItsEasing) {
    RegistrationRig rig(false);
    // A second player is needed because the last slide comes from the start button, which the
    // first player cannot press.
    rig.RegisterAnother("Ana", Colour::Red);
    rig.Seconds(1.1f);  // the new screen's name pane has come in
    auto halfWay = [&rig] {
        rig.Frames(29);  // with the press's own frame, half a second
        return rig.S().popup.Get()->position.x;
    };
    rig.S().SetName("Beto");
    ASSERT_TRUE(rig.PressNext());
    // An ease-out at half time has covered 1 - 0.5 * 0.5 = 0.75 of the way, and 0.75 * -720 is
    // -540. The pane moves about 12 units a frame here, so a leeway of 15 allows for roughly one
    // frame.
    EXPECT_NEAR(halfWay(), -540.0f, 15.0f);
    // Finishes the second half of the slide, so that the next one starts from rest.
    rig.Seconds(0.6f);
    ASSERT_TRUE(rig.PressBack());
    EXPECT_NEAR(halfWay(), -360.0f, 15.0f);
    rig.Seconds(0.6f);
    ASSERT_TRUE(rig.PressNext());
    rig.Seconds(1.1f);
    rig.Present(Colour::Blue);
    rig.Seconds(2.6f);
    ASSERT_TRUE(rig.PressStart());
    // The last slide goes from -720 to -1440, and three quarters of it end at -720 - 540 = -1260.
    EXPECT_NEAR(halfWay(), -1260.0f, 15.0f);
}

}  // namespace
