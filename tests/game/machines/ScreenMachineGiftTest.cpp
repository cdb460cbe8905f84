/*
 * Exercises a gift machine in which one player receives a total and the other players are listed
 * as paying equal shares of it. A test builds a rig, opens the machine with an amount, presents a
 * colour by card or button, reads the printed receipt from the node tree, and then presses Done or
 * Cancel to see which callback runs. The order matters: the machine must be configured before a
 * colour is presented, and Done is taken once the receipt's buttons have grown far enough. Mode
 * and roster are static state in MyUtil, so rigs share them and must not overlap in lifetime.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/TweenService.h"
#include "engine/audio/recording/RecordingAudioDevice.h"
#include "engine/layout/TemplateLibrary.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/core/MyUtil.h"
#include "game/core/Player.h"
#include "game/machines/MachineReceipt.h"
#include "game/machines/ScreenMachineGift.h"
#include "game/services/ManagerAudio.h"
#include "game/setup/ManagerScene.h"
#include "game/table/ManagerGame.h"
#include "game/tween/TweenScale.h"
#include "game/tween/TweenStatic.h"
#include "tests/support/AppTestFrame.h"

using engine::scene::Node;
using engine::scene::SceneTree;
using game::MachineReceipt;
using game::ManagerAudio;
using game::MyUtil;
using game::Player;
using game::ScreenMachineGift;
using Action = MyUtil::ActionType;
using Colour = MyUtil::ColorPinType;
using PlayerRef = std::shared_ptr<Player>;

namespace {

constexpr int SCREEN_WIDTH = 720;
constexpr int SCREEN_HEIGHT = 1280;

// One roster entry: money is the balance before the gift, in whole units, so 2500 is shown on the
// receipt as "$ 2.500".
struct Seat {
    const char* name;
    std::int64_t money;
    Colour colour;
};

// Ana (red), Beto (blue), Caio (yellow) and Davi (purple).
const std::vector<Seat> FOUR = {
    {"Ana", 10000, Colour::Red},
    {"Beto", 1000, Colour::Blue},
    {"Caio", 2500, Colour::Yellow},
    {"Davi", 7300, Colour::Purple},
};

// Six seats are one receiver plus five givers, which is exactly the number of giver rows ShownRows
// reads.
const std::vector<Seat> SIX = {
    {"Ana", 10000, Colour::Red},    {"Maria Helena", 8500, Colour::Blue}, {"Caio", 2500, Colour::Yellow},
    {"Davi", 7300, Colour::Purple}, {"Bartolomeu", 12000, Colour::Green}, {"Luiz Eduardo", 4000, Colour::Grey},
};

// Both paths are relative to the machine's root node. PAPER must stay above PAPER_OK, because the
// second string is built from the first during static initialisation, which runs in declaration
// order within a file.
const std::string PAPER = "CardMachine/CardMachineTop/Paper/";
const std::string PAPER_OK = PAPER + "PaperOk/";

// A gift machine made from its template on a live tree of 720 x 1280 pixels, with a sound service on a
// recording device, a table with its back button, and the given roster.
class GiftRig {
public:
    // Builds everything in dependency order: static mode and roster first, then the scene with
    // sound and table, and the machine last. The machine is only instantiated here; a test must
    // still call Open or Configure before presenting a colour.
    explicit GiftRig(bool withCards, const std::vector<Seat>& seats = FOUR, float dpi = 320.0f)
        : app(SCREEN_WIDTH, SCREEN_HEIGHT, dpi) {
        game::RegisterGameTypes();
        // Drops whatever an earlier test left in the statics before this rig's mode and players go
        // in; without it the roster would grow from test to test.
        MyUtil::Reset();
        MyUtil::playWithCards = withCards;
        for (const Seat& seat : seats) AddPlayer(seat.name, seat.money, seat.colour);
        // The loader does nothing, so loading "Machines" adds no nodes of its own and the rig
        // places just what the tests need.
        tree.SetSceneLoader([](SceneTree&, const std::string&) {});
        tree.LoadSceneNow("Machines");
        tree.SceneRoot().CreateChild("Sound").AddComponent<ManagerAudio>();
        Node& tableNode = tree.SceneRoot().CreateChild("Table");
        table = &tableNode.AddComponent<game::ManagerGame>();
        backButton = &tableNode.CreateChild("ButtonBack");
        table->buttonBack = backButton;
        Frame();
        // Switched on after the table has had its first frame, so a test that later finds the
        // button off knows that it was turned off after this point.
        backButton->SetActive(true);
        Node& screen = tree.AddToScene(engine::layout::TemplateLibrary::Main().Instantiate("ScreenMachineGift"));
        root = &screen;
        machine = screen.GetComponent<ScreenMachineGift>();
    }
    // Clears the static roster so that the next test does not inherit these players.
    ~GiftRig() { MyUtil::Reset(); }

    void AddPlayer(const std::string& name, std::int64_t money, Colour colour) {
        // Ids count from 1 in roster order: the size is read before the push, so Ana gets 1 and
        // Beto gets 2. Receipt rows are expected in this same order.
        MyUtil::players.push_back(std::make_shared<Player>(static_cast<std::int32_t>(MyUtil::players.size() + 1), name,
                                                           money, MyUtil::GetColorByEnum(colour),
                                                           MyUtil::GetDisabledColorByEnum(colour), colour));
    }
    PlayerRef Get(Colour colour) { return MyUtil::GetPlayerByColorEnum(colour); }

    // Configured as the table does: a deposit, nobody yet, the total for everybody else.
    void Open(std::int64_t amount) {
        // The callbacks capture this and just record the outcome, so a test can count how often
        // each one ran. The rig must stay at the same address while the machine can still call
        // them.
        machine->Configure(
            Action::Deposit, nullptr, amount, [this](PlayerRef p) { done.push_back(p); }, [this] { ++cancels; });
        Frame();
    }

    void Frame() { app.Frame(); }
    void Frames(int count) { app.Frames(count); }
    void Seconds(float seconds) { app.Seconds(seconds); }
    // The colour entry of the mode: the card in card mode, the colour button in colour mode.
    void Present(Colour colour) {
        if (MyUtil::playWithCards) {
            app.LayCard(colour, 0);
            return;
        }
        // Indexed by the numeric value of the colour, so the names must stand in the order of the
        // enum's values, which differs from the order of either roster. Reordering the enum
        // without this array would press the wrong button.
        static const char* const BUTTONS[] = {"ColorRed",    "ColorGreen",  "ColorBlue",
                                              "ColorPurple", "ColorYellow", "ColorGrey"};
        Press(std::string("CardMachine/PlayerColors/") + BUTTONS[static_cast<int>(colour)]);
    }
    // A tap through the button's own click handling; false when the button cannot be pressed.
    bool Press(const std::string& path) {
        Node* node = root->Find(path);
        EXPECT_NE(node, nullptr) << path;
        auto* button = node ? node->GetComponent<engine::ui::Button>() : nullptr;
        // The result is taken before the frame runs, so it tells whether the button accepted the
        // tap, not what happened afterwards. A missing node or button has already been reported or
        // counts as a refused press, without a null dereference.
        bool pressed = button && button->Press();
        Frame();
        return pressed;
    }
    bool PressDone() { return Press(PAPER + "Buttons/ButtonDone"); }

    // A missing node or text component fails the test but still returns an empty string, so the
    // remaining checks run and report too.
    std::string TextAt(const std::string& path) {
        Node* node = root->Find(path);
        auto* text = node ? node->GetComponent<engine::ui::Text>() : nullptr;
        EXPECT_NE(text, nullptr) << path;
        return text ? text->GetText() : "";
    }
    // Asks for activity through the whole hierarchy, so a node that is itself active but sits
    // under a hidden parent counts as not shown.
    bool Shown(const std::string& path) {
        Node* node = root->Find(path);
        EXPECT_NE(node, nullptr) << path;
        return node && node->ActiveInHierarchy();
    }
    // Dereferences without a check, unlike Shown and TextAt, so the path must exist in the
    // template.
    Node& At(const std::string& path) { return *root->Find(path); }
    game::CardPosition& Reader() { return *At("CardMachine/CardArea").GetComponent<game::CardPosition>(); }

    // The giver rows as shown: name and amount of each visible row; a row partly shown is an error.
    struct Row {
        std::string name;
        std::string pays;
        engine::scene::Color colour;
    };
    // Walks all five rows and skips the hidden ones, so the size of the result is the number of
    // visible givers: 3 for a roster of four, 5 for a roster of six.
    std::vector<Row> ShownRows() {
        std::vector<Row> rows;
        for (int i = 1; i <= 5; ++i) {
            const std::string row = PAPER_OK + "Givers/Giver" + std::to_string(i) + "/";
            const bool name = Shown(row + "Name"), pays = Shown(row + "Pays"), colour = Shown(row + "Color");
            EXPECT_TRUE(name == pays && pays == colour) << "row " << i << " partly shown";
            if (name)
                rows.push_back({TextAt(row + "Name"), TextAt(row + "Pays"),
                                At(row + "Color").GetComponent<engine::ui::Image>()->color});
        }
        return rows;
    }
    // Copies the amounts rather than the player pointers, so a snapshot taken before a gift cannot
    // change along with the players.
    std::vector<std::int64_t> Balances() {
        std::vector<std::int64_t> out;
        for (const auto& p : MyUtil::players) out.push_back(p->money);
        return out;
    }

    // Must be declared before tree, which is initialised from it; members are built in declaration
    // order and destroyed in reverse, so the application outlives everything that refers to it.
    test_support::AppTestFrame app;
    SceneTree& tree = app.Tree();
    game::ManagerGame* table = nullptr;
    Node* backButton = nullptr;
    Node* root = nullptr;
    ScreenMachineGift* machine = nullptr;
    // Receives one entry per Done callback, so its size proves how often the receiver was handed
    // over and its content proves who it was.
    std::vector<PlayerRef> done;
    int cancels = 0;
};

TEST(ScreenMachineGiftTest, FourPlayersGiftPrintsThreeGiverRowsAndDoneHandsOverTheReceiverOnce) {
    for (bool withCards : {true, false}) {
        SCOPED_TRACE(withCards ? "card" : "colour");
        GiftRig rig(withCards);
        rig.Open(3000);
        EXPECT_EQ(rig.TextAt("CardMachine/Display/Operation"), "RECEBIMENTO:");
        EXPECT_EQ(rig.TextAt("CardMachine/Display/Value"), "+$ 3.000");
        EXPECT_EQ(rig.TextAt("CardMachine/Step1/HelpMessage"), withCards
                                                                   ? "Jogador, encoste o seu cartão no espaço abaixo."
                                                                   : "Jogador, escolha sua cor no espaço abaixo.");
        // Taken before a colour is presented and compared after Done, so a change of balance at
        // any point in between would show.
        const std::vector<std::int64_t> before = rig.Balances();

        rig.Present(Colour::Yellow);
        ASSERT_TRUE(rig.machine->HasPrinted());
        EXPECT_TRUE(rig.Shown(PAPER + "PaperOk"));
        EXPECT_FALSE(rig.Shown(PAPER + "PaperNoMoney"));
        EXPECT_TRUE(rig.Shown(PAPER + "Buttons/ButtonDone"));
        EXPECT_FALSE(rig.Shown(PAPER + "Buttons/ButtonCancel"));
        EXPECT_EQ(rig.TextAt(PAPER_OK + "PlayerName"), "Caio");
        EXPECT_EQ(rig.At(PAPER_OK + "PlayerColor").GetComponent<engine::ui::Image>()->color, MyUtil::COLOR_PIN_YELLOW);
        EXPECT_EQ(rig.TextAt(PAPER_OK + "BalanceOldAmount"), "$ 2.500");
        EXPECT_EQ(rig.TextAt(PAPER_OK + "Operation"), "RECEBIMENTO:");
        EXPECT_EQ(rig.TextAt(PAPER_OK + "OperationAmount"), "+$ 3.000");
        EXPECT_EQ(rig.TextAt(PAPER_OK + "BalanceNewAmount"), "$ 5.500");
        // With Caio receiving 3000, three givers remain and the share is 3000 / 3 = 1000. His new
        // balance is 2500 + 3000 = 5500.
        const auto rows = rig.ShownRows();
        ASSERT_EQ(rows.size(), 3u) << "rows 4 and 5 hidden";
        const char* const givers[] = {"Ana", "Beto", "Davi"};
        const engine::scene::Color colours[] = {MyUtil::COLOR_PIN_RED, MyUtil::COLOR_PIN_BLUE,
                                                MyUtil::COLOR_PIN_PURPLE};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(rows[i].name, givers[i]);
            EXPECT_EQ(rows[i].pays, "-$ 1.000");
            EXPECT_EQ(rows[i].colour, colours[i]);
        }
        EXPECT_FALSE(rig.backButton->ActiveSelf());
        EXPECT_FALSE(rig.Reader().isEnableCardReader);

        // Long enough for the receipt animation to finish and the buttons to become live; pressed
        // at once, Done would be refused.
        rig.Seconds(3);
        EXPECT_EQ(rig.app.Effects(), (std::vector<std::string>{"Print", "MoneyReceive"}));
        EXPECT_TRUE(rig.done.empty());
        EXPECT_TRUE(rig.PressDone());
        // The result is ignored on purpose: whether or not the button still takes the tap, the
        // callback must not run again. The direct OnClickDone call below checks the same without
        // the button in between.
        rig.PressDone();  // a second tap while the screen slides away
        rig.machine->OnClickDone();
        rig.Present(Colour::Red);  // and a colour presented again
        // Cancelling after Done must not reach the cancel callback, since the machine has already
        // finished with a receiver.
        rig.machine->OnClickCancel();
        ASSERT_EQ(rig.done.size(), 1u);
        EXPECT_EQ(rig.done[0], rig.Get(Colour::Yellow));
        EXPECT_EQ(rig.cancels, 0);
        EXPECT_EQ(rig.Balances(), before) << "the machine moves no money";
        EXPECT_EQ(rig.TextAt(PAPER_OK + "PlayerName"), "Caio");
        EXPECT_TRUE(rig.machine->IsFinished());
    }
}

TEST(ScreenMachineGiftTest, TheShareIsTheTotalOverTheGiversTruncatedTowardZero) {
    struct Case {
        std::int64_t total;
        std::int64_t givers;
        std::int64_t share;
    };
    // Truncation drops the remainder: 3001 / 3 gives 1000. For -7 / 2 the result is -3, where
    // rounding down would give -4. A total smaller than the number of givers yields 0, and zero
    // givers yields 0 instead of a division by zero.
    const Case cases[] = {
        {3000, 3, 1000}, {3001, 3, 1000}, {2999, 3, 999},  {10000, 5, 2000},
        {1, 5, 0},       {-7, 2, -3},     {2000, 1, 2000}, {500, 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScreenMachineGift::Share(c.total, c.givers), c.share) << c.total << " / " << c.givers;

    GiftRig rig(false);
    // The rounding loss is not taken from the receiver: three givers at 999 make 2997, yet Ana
    // goes from 10000 to 12999, the full 2999.
    rig.Open(2999);
    rig.Present(Colour::Red);
    for (const auto& row : rig.ShownRows()) EXPECT_EQ(row.pays, "-$ 999");
    EXPECT_EQ(rig.TextAt(PAPER_OK + "BalanceNewAmount"), "$ 12.999") << "the receiver gets the whole total";
}

TEST(ScreenMachineGiftTest, TheReceiverIsNeverAGiverRowWhateverTheRosterOrder) {
    struct Case {
        Colour receiver;
        std::vector<std::string> givers;
    };
    // Moves the receiver through the first, middle and last places of the roster, to catch a row
    // left empty or shifted when that player is skipped. The remaining names keep roster order.
    const Case cases[] = {
        {Colour::Red, {"Beto", "Caio", "Davi"}},
        {Colour::Blue, {"Ana", "Caio", "Davi"}},
        {Colour::Yellow, {"Ana", "Beto", "Davi"}},
        {Colour::Purple, {"Ana", "Beto", "Caio"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.receiver));
        GiftRig rig(false);
        rig.Open(6000);
        rig.Present(c.receiver);
        std::vector<std::string> names;
        for (const auto& row : rig.ShownRows()) {
            names.push_back(row.name);
            EXPECT_EQ(row.pays, "-$ 2.000");
        }
        EXPECT_EQ(names, c.givers);
    }
}

TEST(ScreenMachineGiftTest, SixPlayersFillAllFiveRows) {
    GiftRig rig(false, SIX);
    // Five givers share 10000, so each row shows 2000, and Caio's balance becomes 2500 + 10000 =
    // 12500.
    rig.Open(10000);
    rig.Present(Colour::Yellow);
    const auto rows = rig.ShownRows();
    std::vector<std::string> names;
    for (const auto& row : rows) {
        names.push_back(row.name);
        EXPECT_EQ(row.pays, "-$ 2.000");
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Ana", "Maria Helena", "Davi", "Bartolomeu", "Luiz Eduardo"}));
    EXPECT_EQ(rig.TextAt(PAPER_OK + "BalanceNewAmount"), "$ 12.500");
}

TEST(ScreenMachineGiftTest, ACardOfNobodyShowsTheProblemAndTheReaderReturnsAfterASecond) {
    GiftRig rig(true);
    rig.Open(3000);
    EXPECT_TRUE(rig.Shown("CardMachine/Step1"));
    EXPECT_FALSE(rig.Shown("CardMachine/Step2"));
    // Grey belongs to nobody in the four-player roster, so the card is read but matches no player
    // and nothing prints.
    rig.app.LayCard(Colour::Grey, 0);
    EXPECT_FALSE(rig.machine->HasPrinted());
    EXPECT_FALSE(rig.Shown("CardMachine/Step1"));
    EXPECT_TRUE(rig.Shown("CardMachine/Step2"));
    EXPECT_EQ(rig.TextAt("CardMachine/Step2/MessageA"), "Não foi possível ler o seu cartão.");
    EXPECT_EQ(rig.TextAt("CardMachine/Step2/MessageB"), "Encoste o seu cartão no espaço abaixo novamente.");
    EXPECT_FALSE(rig.Reader().isEnableCardReader);
    rig.Seconds(0.5f);
    EXPECT_FALSE(rig.Reader().isEnableCardReader) << "not before the second";
    // Brings the wait to about 1.1 seconds in total, just past the one-second pause, after which
    // the reader accepts cards again.
    rig.Seconds(0.6f);
    EXPECT_TRUE(rig.Reader().isEnableCardReader);

    // The failed read must not spoil the next one: Beto's card prints normally, with 1000 + 3000 =
    // 4000 as his new balance.
    rig.Present(Colour::Blue);
    EXPECT_TRUE(rig.machine->HasPrinted());
    EXPECT_TRUE(rig.Shown("CardMachine/Step2")) << "the problem view stays up";
    EXPECT_EQ(rig.TextAt(PAPER_OK + "PlayerName"), "Beto");
    EXPECT_EQ(rig.TextAt(PAPER_OK + "BalanceNewAmount"), "$ 4.000");
    rig.Seconds(3);
    EXPECT_TRUE(rig.PressDone());
    ASSERT_EQ(rig.done.size(), 1u);
    EXPECT_EQ(rig.done[0], rig.Get(Colour::Blue));
}

// Until Done is taken, the last valid colour decides the receiver. The receipt must be rebuilt as
// a whole: Davi leaves the giver rows, Ana returns to them, and the balance is worked out from
// Davi's 7300, not from Ana's.
TEST(ScreenMachineGiftTest, ASecondColourPreparesTheReceiptAgainForTheNewReceiver) {
    GiftRig rig(false);
    rig.Open(3000);
    rig.Present(Colour::Red);
    rig.Frames(3);
    rig.Present(Colour::Purple);  // the colour buttons are still on screen
    EXPECT_EQ(rig.TextAt(PAPER_OK + "PlayerName"), "Davi");
    EXPECT_EQ(rig.At(PAPER_OK + "PlayerColor").GetComponent<engine::ui::Image>()->color, MyUtil::COLOR_PIN_PURPLE);
    EXPECT_EQ(rig.TextAt(PAPER_OK + "BalanceOldAmount"), "$ 7.300");
    EXPECT_EQ(rig.TextAt(PAPER_OK + "BalanceNewAmount"), "$ 10.300");
    std::vector<std::string> names;
    for (const auto& row : rig.ShownRows()) names.push_back(row.name);
    EXPECT_EQ(names, (std::vector<std::string>{"Ana", "Beto", "Caio"}));

    // A colour of nobody once the receipt is out leaves the receipt and its receiver alone.
    rig.machine->OnReadCard(Colour::Grey);
    EXPECT_FALSE(rig.Shown("CardMachine/Step2"));
    rig.Seconds(3);
    EXPECT_TRUE(rig.PressDone());
    ASSERT_EQ(rig.done.size(), 1u);
    EXPECT_EQ(rig.done[0], rig.Get(Colour::Purple));
}

// The two blocks keep the rigs apart: the first one's destructor resets the static mode and
// roster, so it has to run before the second rig fills them in.
TEST(ScreenMachineGiftTest, EachModeOffersItsOwnWayToIdentifyTheReceiver) {
    {
        SCOPED_TRACE("colour mode: only the roster's buttons, the reader never armed");
        GiftRig rig(false);
        rig.Open(3000);
        for (auto [path, shown] : std::vector<std::pair<const char*, bool>>{{"ColorRed", true},
                                                                            {"ColorGreen", false},
                                                                            {"ColorBlue", true},
                                                                            {"ColorPurple", true},
                                                                            {"ColorYellow", true},
                                                                            {"ColorGrey", false}})
            EXPECT_EQ(rig.Shown(std::string("CardMachine/PlayerColors/") + path), shown) << path;
        EXPECT_FALSE(rig.Shown("CardMachine/ButtonHelp"));
        EXPECT_FALSE(rig.Reader().isEnableCardReader);
        // A hidden button refuses the press, so a colour outside the roster cannot be chosen
        // through the screen.
        EXPECT_FALSE(rig.Press("CardMachine/PlayerColors/ColorGrey"));
        EXPECT_FALSE(rig.machine->HasPrinted());
    }
    {
        SCOPED_TRACE("card mode: the reader armed by Configure, before the first frame");
        GiftRig rig(true);
        rig.machine->Configure(Action::Deposit, nullptr, 3000, nullptr, nullptr);
        // Checked before any frame has run, so the arming can only come from the rig's set-up or
        // Configure, not from a later update.
        EXPECT_TRUE(rig.Reader().isEnableCardReader);
        rig.Frame();
        EXPECT_FALSE(rig.Shown("CardMachine/PlayerColors"));
        EXPECT_TRUE(rig.Shown("CardMachine/ButtonHelp"));
        rig.app.LayCard(Colour::Red, 0);
        EXPECT_TRUE(rig.machine->HasPrinted());
        EXPECT_EQ(rig.TextAt(PAPER_OK + "PlayerName"), "Ana");
    }
}

TEST(ScreenMachineGiftTest, ReceiptAnimationEndsAtThePaymentMachinesPlacesAndDoneStopsIt) {
    for (float dpi : {320.0f, 160.0f}) {
        SCOPED_TRACE(dpi);
        GiftRig rig(false, FOUR, dpi);
        // Expected places are computed from the machine scale for the screen and density in use,
        // so the same formulas are checked in both passes instead of fixed pixel values.
        const float m = game::ManagerScene::Measure(SCREEN_WIDTH, SCREEN_HEIGHT, dpi).machineScale;
        rig.Open(3000);
        Node& body = rig.At("CardMachine");
        Node& paper = rig.At("CardMachine/CardMachineTop/Paper");
        Node& buttons = rig.At(PAPER + "Buttons");
        EXPECT_NE(buttons.GetComponent<game::TweenScale>(), nullptr) << "the table shrinks the buttons with it";
        EXPECT_FLOAT_EQ(body.scale.y, m);
        EXPECT_FLOAT_EQ(body.position.y, m * 185.7143f - 480.0f);
        // The raised position the machine remembers must equal where the body stands before
        // printing.
        EXPECT_FLOAT_EQ(rig.machine->posCardMachineUp.y, body.position.y);
        EXPECT_FLOAT_EQ(buttons.scale.x, 0.0f);

        rig.Present(Colour::Red);
        rig.Seconds(2.6f);
        EXPECT_FLOAT_EQ(body.position.y, ScreenMachineGift::POS_MACHINE_DOWN);
        // The paper hangs under the body, which is scaled by m, so lengths are divided by m to
        // cancel that factor. With m = 2 the height would be 540 - 821.0402 + 51.8321 = -229.2081,
        // and the scale below 0.45.
        EXPECT_FLOAT_EQ(paper.position.y, 1080.0f / m - 821.0402f + 103.6642f / m);
        EXPECT_FLOAT_EQ(paper.scale.x, 0.9f / m);
        EXPECT_FLOAT_EQ(buttons.scale.x, 1.0f);
    }
    {
        SCOPED_TRACE("Done before the buttons are live is refused; once live it is taken");
        GiftRig rig(false);
        rig.Open(3000);
        rig.Present(Colour::Red);
        rig.Seconds(1.6f);
        Node& buttons = rig.At(PAPER + "Buttons");
        // These two checks prove that the tap falls inside the growing phase; if the timing
        // changed, the test would stop here rather than pass for the wrong reason.
        ASSERT_GT(buttons.scale.x, MachineReceipt::BUTTONS_DIM_SCALE);
        ASSERT_LT(buttons.scale.x, 1.0f);
        rig.PressDone();
        EXPECT_TRUE(rig.done.empty()) << "a tap while the bar grows";
        rig.Seconds(0.3f);
        // About 1.9 seconds after the colour the buttons count as live, so the same tap that was
        // refused above is now accepted.
        ASSERT_TRUE(MachineReceipt::AreButtonsLive(&buttons));
        EXPECT_TRUE(rig.PressDone());
        EXPECT_EQ(rig.done.size(), 1u);
    }
}

TEST(ScreenMachineGiftTest, TheTableFindsThePaperAndShrinksItsButtonsByName) {
    GiftRig rig(false);
    const float m = game::ManagerScene::Measure(SCREEN_WIDTH, SCREEN_HEIGHT, 320.0f).machineScale;
    float paperFrom = 0.0f;
    Node* paper = nullptr;
    Node* buttons = nullptr;
    // What the table does on Done: the paper up by 960 / m in 1.5 s, the buttons' BackOut shrink in 1 s.
    rig.machine->Configure(
        Action::Deposit, nullptr, 3000,
        [&](PlayerRef) {
            // Looks the nodes up one name at a time from the root, so renaming or moving
            // CardMachine, CardMachineTop, Paper or Buttons in the template breaks this test.
            paper = rig.root->Find("CardMachine")->Find("CardMachineTop")->Find("Paper");
            ASSERT_NE(paper, nullptr);
            buttons = paper->Find("Buttons");
            ASSERT_NE(buttons, nullptr);
            // Read at the moment of Done, so the final height is relative to where the paper was
            // then. A receipt tween still moving the paper would make the end position miss
            // paperFrom + 960 / m.
            paperFrom = paper->position.y;
            engine::anim::TweenService::Main().MoveY(*paper, *paper, paperFrom + 960.0f / m, 1.5f);
            auto* shrink = buttons->GetComponent<game::TweenScale>();
            ASSERT_NE(shrink, nullptr);
            shrink->Configure(game::TweenStatic::TweenType::BackOut, {1, 1, 1}, {0, 0, 0}, 1.0f, false);
            shrink->Play(0.0f);
        },
        nullptr);
    rig.Frame();
    rig.Present(Colour::Red);
    rig.Seconds(2.0f);  // Done while the buttons still grow
    EXPECT_TRUE(rig.PressDone());
    // A failed assertion inside the callback leaves only the callback, so the pointer is checked
    // again here before the test uses it.
    ASSERT_NE(paper, nullptr);
    // Outlasts both the 1.5 second move and the 1 second shrink. The buttons must end at exactly
    // 0, which would fail if the unfinished growth kept writing their scale.
    rig.Seconds(1.6f);
    EXPECT_FLOAT_EQ(paper->position.y, paperFrom + 960.0f / m);
    EXPECT_FLOAT_EQ(buttons->scale.x, 0.0f);
    EXPECT_FLOAT_EQ(buttons->scale.y, 0.0f);
}

// Cancel is final: a second cancel, a colour and a Done after it must change nothing, so no
// receipt prints and no receiver is handed over.
TEST(ScreenMachineGiftTest, CancelCallsBackOnceAndEndsTheMachine) {
    GiftRig rig(false);
    rig.Open(3000);
    rig.machine->OnClickCancel();
    rig.machine->OnClickCancel();
    rig.Present(Colour::Red);
    rig.machine->OnClickDone();
    EXPECT_EQ(rig.cancels, 1);
    EXPECT_TRUE(rig.done.empty());
    EXPECT_FALSE(rig.machine->HasPrinted());
}

TEST(ScreenMachineGiftTest, AMachineTheTableHasGoneBackFromAcceptsNothing) {
    for (bool printed : {false, true}) {
        SCOPED_TRACE(printed ? "after the receipt" : "before the receipt");
        GiftRig rig(false);
        rig.Open(3000);
        // Registers this screen as the popup of the table's third step, so that moving step away
        // from 3 is how the machine can tell that the table has left it.
        rig.table->popupStep3 = rig.root;
        rig.table->step = 3;
        if (printed) {
            rig.Present(Colour::Red);
            // Waits until the buttons would be live, so the refusal of Done below comes from the
            // table's step and not from the animation.
            rig.Seconds(3);
        }
        rig.table->step = 1;  // back pressed: the screen is sliding away
        rig.machine->OnClickPointBlue();
        rig.machine->OnClickDone();
        rig.machine->OnClickCancel();
        EXPECT_EQ(rig.machine->HasPrinted(), printed);
        if (printed) {
            // Blue would have made Beto the receiver; Ana still being on the paper shows that the
            // receipt was not prepared again.
            EXPECT_EQ(rig.TextAt(PAPER_OK + "PlayerName"), "Ana");
        }
        EXPECT_TRUE(rig.done.empty());
        EXPECT_EQ(rig.cancels, 0);
    }
}

}  // namespace
