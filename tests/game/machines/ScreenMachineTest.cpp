/*
 * Drives a ScreenMachine built from its template through openings, colour entries and button taps,
 * then checks its texts, shown nodes, balances, sounds and animation. MachineRig sets up scene,
 * roster and screen; Open configures the machine with callbacks that record finished players and
 * count cancels, Present identifies a player in the way of the current mode, and PressDone or
 * PressCancel ends the operation. Time passes through Frame and Seconds, so the receipt animation
 * has to run before Done is accepted. Roster and mode are static state in MyUtil, reset when a rig
 * is built and when it dies, so two rigs must not be alive together. A transfer also shares the
 * table's isPayingPlayer flag between the payer's machine and the receiver's.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/recording/RecordingAudioDevice.h"
#include "engine/input/Input.h"
#include "engine/layout/TemplateLibrary.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/core/MyUtil.h"
#include "game/core/Player.h"
#include "game/machines/MachineReceipt.h"
#include "game/machines/ScreenMachine.h"
#include "game/services/ManagerAudio.h"
#include "game/setup/ManagerScene.h"
#include "game/table/ManagerGame.h"
#include "game/tween/TweenPosition.h"
#include "tests/support/AppTestFrame.h"

using engine::audio::recording::RecordingAudioDevice;
using engine::input::Input;
using engine::input::InputEvent;
using engine::scene::Handle;
using engine::scene::Node;
using engine::scene::SceneTree;
using engine::scene::Vector2;
using game::MachineReceipt;
using game::ManagerAudio;
using game::MyUtil;
using game::Player;
using game::ScreenMachine;
using Action = MyUtil::ActionType;
using Colour = MyUtil::ColorPinType;
using Sfx = ManagerAudio::SoundEffectTypes;
using PlayerRef = std::shared_ptr<Player>;

namespace {

constexpr int SCREEN_WIDTH = 720;
constexpr int SCREEN_HEIGHT = 1280;

// A machine made from its template on a live tree of 720 x 1280 pixels, with a sound service on a
// recording device and a roster of Ana (red, 10000), Beto (blue, 1000) and Caio (yellow, 0).
class MachineRig {
public:
    // The order of the body matters: static state is reset before the mode and roster are filled
    // in, and the sound and table nodes stand in the scene before the first machine is made. The
    // size and dpi go to the app frame, so a test can start directly at another screen size.
    explicit MachineRig(bool withCards, float dpi = 320.0f, int width = SCREEN_WIDTH, int height = SCREEN_HEIGHT)
        : app(width, height, dpi) {
        game::RegisterGameTypes();
        MyUtil::Reset();
        MyUtil::playWithCards = withCards;
        AddPlayer("Ana", 10000, Colour::Red);
        AddPlayer("Beto", 1000, Colour::Blue);
        AddPlayer("Caio", 0, Colour::Yellow);
        // The loader does nothing, so loading "Machines" gives a scene holding just the nodes the
        // rig adds by hand.
        tree.SetSceneLoader([](SceneTree&, const std::string&) {});
        tree.LoadSceneNow("Machines");
        tree.SceneRoot().CreateChild("Sound").AddComponent<ManagerAudio>();
        Node& tableNode = tree.SceneRoot().CreateChild("Table");
        table = &tableNode.AddComponent<game::ManagerGame>();
        backButton = &tableNode.CreateChild("ButtonBack");
        table->buttonBack = backButton;
        Frame();
        // Activated after the first frame so that the button is visible when a test begins; the
        // transfer test relies on this to see the machine hide it.
        backButton->SetActive(true);
        NewMachine();
    }
    // A fresh machine from the template in place of the current one.
    void NewMachine() {
        // Destroys the screen and clears the recorded callbacks, but leaves the roster, the
        // balances and the table's flags as they are. That lets the second half of a transfer
        // start from the balances the first half left. Pointers taken into the former screen must
        // not be used after this call.
        if (root) root->Destroy();
        Node& screen = tree.AddToScene(engine::layout::TemplateLibrary::Main().Instantiate("ScreenMachine"));
        root = &screen;
        machine = screen.GetComponent<ScreenMachine>();
        done.clear();
        cancels = 0;
    }
    // The roster and the card mode are static and would outlive the rig, so they are cleared here.
    // A rig destroyed after another was built would wipe the roster of the newer one, which is why
    // some tests close a rig in its own block.
    ~MachineRig() { MyUtil::Reset(); }

    PlayerRef AddPlayer(const std::string& name, std::int64_t money, Colour colour) {
        // The id is the roster size plus one, which numbers Ana 1, Beto 2 and Caio 3 on a freshly
        // reset roster.
        auto p = std::make_shared<Player>(static_cast<std::int32_t>(MyUtil::players.size() + 1), name, money,
                                          MyUtil::GetColorByEnum(colour), MyUtil::GetDisabledColorByEnum(colour),
                                          colour);
        MyUtil::players.push_back(p);
        return p;
    }
    PlayerRef Get(Colour colour) { return MyUtil::GetPlayerByColorEnum(colour); }

    // Passing given names the player the machine must expect, and payer names the one who already
    // paid in a transfer. With startCardRead false a later EnableCardRead arms the reader, which
    // leaves room to set transfer flags or refuse a colour first. The callbacks capture this, so
    // the rig must stay in place while the machine can call them. The closing frame lets the
    // machine take up its configuration before a test looks at it.
    void Open(Action action, std::int64_t amount, PlayerRef given = nullptr, PlayerRef payer = nullptr,
              bool startCardRead = true) {
        machine->Configure(
            action, std::move(given), amount, [this](PlayerRef p) { done.push_back(p); }, [this] { ++cancels; },
            std::move(payer), startCardRead);
        Frame();
    }

    void Frame() { app.Frame(); }
    void Seconds(float seconds) { app.Seconds(seconds); }

    void LayCard(Colour colour) { app.LayCard(colour, 0); }
    // The colour entry of the mode: the card in card mode, the colour button in colour mode.
    void Present(Colour colour) {
        if (MyUtil::playWithCards) {
            LayCard(colour);
            return;
        }
        // Indexed by the numeric value of the colour, so the names must stay in the order of the
        // ColorPinType values; a changed order would make Present press another player's button.
        // The result of Press is dropped: presenting a colour that nobody has hits a hidden button
        // and does nothing.
        static const char* const BUTTONS[] = {"ColorRed",    "ColorGreen",  "ColorBlue",
                                              "ColorPurple", "ColorYellow", "ColorGrey"};
        Press(std::string("Machine/PlayerColors/") + BUTTONS[static_cast<int>(colour)]);
    }
    // A tap through the button's own click handling; false when the button cannot be pressed.
    bool Press(const std::string& path) {
        Node* node = root->Find(path);
        EXPECT_NE(node, nullptr) << path;
        auto* button = node ? node->GetComponent<engine::ui::Button>() : nullptr;
        // A missing node or button gives false instead of a crash, and the missing node is also
        // reported with its path. The frame below runs whether or not the press was taken, so a
        // refused tap advances time as well.
        bool pressed = button && button->Press();
        Frame();
        return pressed;
    }
    bool PressDone() { return Press("Buttons/ButtonDone"); }
    bool PressCancel() { return Press("Buttons/ButtonCancel"); }

    std::string TextAt(const std::string& path) {
        Node* node = root->Find(path);
        auto* text = node ? node->GetComponent<engine::ui::Text>() : nullptr;
        EXPECT_NE(text, nullptr) << path;
        // A missing text records a failure and yields an empty string, so a test that expects an
        // empty text still fails when the node is gone.
        return text ? text->GetText() : "";
    }
    bool Shown(const std::string& path) {
        Node* node = root->Find(path);
        EXPECT_NE(node, nullptr) << path;
        // Asks for activity through the whole hierarchy: a child of a hidden parent counts as
        // hidden. Being shown says nothing of scale or tint, so Done can be shown right after the
        // print while the bar is still at alpha 0 and not live.
        return node && node->ActiveInHierarchy();
    }
    // Dereferences the lookup without a check, so the path must exist in the current screen. The
    // reference is valid until that screen is destroyed.
    Node& At(const std::string& path) { return *root->Find(path); }
    std::vector<std::string> EffectsPlayed() { return app.Effects(); }

    // Must stay declared before device and tree, whose initializers call into it; members are
    // initialized in order of declaration. It is also destroyed after them for the same reason.
    test_support::AppTestFrame app;
    RecordingAudioDevice& device = app.Device();
    SceneTree& tree = app.Tree();
    game::ManagerGame* table = nullptr;
    Node* backButton = nullptr;
    Node* root = nullptr;
    ScreenMachine* machine = nullptr;
    // Players handed to the done callback since the last NewMachine, in order. Its size shows that
    // an operation completed once and not twice.
    std::vector<PlayerRef> done;
    int cancels = 0;
};

// Prefixes of the two receipt layouts, ending in a slash so that a child's name can be appended
// directly. PaperOk is the receipt of one player, PaperPayPlayer the one that shows both sides of
// a transfer.
const std::string PAPER_OK = "Machine/Paper/PaperOk/";
const std::string PAPER_PP = "Machine/Paper/PaperPayPlayer/";

// One ordinary operation with the texts expected on the display and the receipt. The texts are
// spelled out instead of being formatted from the numbers, so an error in the formatting cannot
// hide in both sides of the comparison.
struct ReceiptCase {
    const char* name;
    bool withCards;
    Action action;
    std::int64_t amount;
    Colour colour;
    const char* operation;
    const char* amountText;
    const char* oldBalance;
    const char* newBalance;
    std::int64_t balanceAfterDone;
    Sfx moneySound;
};

// The first row traced: Red holds 10000 and pays 1500, so the receipt reads "-$ 1.500" and "$
// 8.500" and the balance becomes 8500 on Done. The last two rows cover the edges where a payment
// must still pass: 1000 out of 1000, leaving 0, and 0 out of 0.
const ReceiptCase RECEIPTS[] = {
    {"card payment", true, Action::Payment, 1500, Colour::Red, "PAGAMENTO:", "-$ 1.500", "$ 10.000", "$ 8.500", 8500,
     Sfx::MoneySend},
    {"colour deposit", false, Action::Deposit, 250000, Colour::Blue, "RECEBIMENTO:", "+$ 250.000", "$ 1.000",
     "$ 251.000", 251000, Sfx::MoneyReceive},
    {"card payment of the exact balance", true, Action::Payment, 1000, Colour::Blue, "PAGAMENTO:", "-$ 1.000",
     "$ 1.000", "$ 0", 0, Sfx::MoneySend},
    {"colour payment of 0 by a player with nothing", false, Action::Payment, 0, Colour::Yellow, "PAGAMENTO:", "-$ 0",
     "$ 0", "$ 0", 0, Sfx::MoneySend},
};

TEST(ScreenMachineTest, ReadsTheColourPrintsTheReceiptAndMovesTheMoneyOnceOnDone) {
    for (const auto& c : RECEIPTS) {
        SCOPED_TRACE(c.name);
        MachineRig rig(c.withCards);
        rig.Open(c.action, c.amount);
        EXPECT_EQ(rig.TextAt("Machine/Display/Operation"), c.operation);
        EXPECT_EQ(rig.TextAt("Machine/Display/Value"), c.amountText);
        EXPECT_EQ(rig.TextAt("Machine/Step1/HelpMessage"), c.withCards
                                                               ? "Jogador, encoste o seu cartão no espaço abaixo."
                                                               : "Jogador, escolha sua cor no espaço abaixo.");
        EXPECT_FALSE(rig.Shown("Machine/Display/MortgagePrice"));
        EXPECT_FALSE(rig.Shown("Machine/Display/Juros"));

        rig.Present(c.colour);
        PlayerRef p = rig.Get(c.colour);
        // An assertion that stops the test, because the checks below read a receipt that would not
        // be filled in without a print.
        ASSERT_TRUE(rig.machine->HasPrinted());
        EXPECT_TRUE(rig.Shown("Machine/Paper/PaperOk"));
        EXPECT_FALSE(rig.Shown("Machine/Paper/PaperNoMoney"));
        EXPECT_FALSE(rig.Shown("Machine/Paper/PaperPayPlayer"));
        EXPECT_TRUE(rig.Shown("Buttons/ButtonDone"));
        EXPECT_FALSE(rig.Shown("Buttons/ButtonCancel"));
        EXPECT_EQ(rig.TextAt(PAPER_OK + "PlayerName"), p->name);
        EXPECT_EQ(rig.At(PAPER_OK + "PlayerColor").GetComponent<engine::ui::Image>()->color, p->pinColor);
        EXPECT_EQ(rig.TextAt(PAPER_OK + "BalanceOldAmount"), c.oldBalance);
        EXPECT_EQ(rig.TextAt(PAPER_OK + "Operation"), c.operation);
        EXPECT_EQ(rig.TextAt(PAPER_OK + "OperationAmount"), c.amountText);
        EXPECT_EQ(rig.TextAt(PAPER_OK + "BalanceNewAmount"), c.newBalance);
        EXPECT_FALSE(rig.Shown(PAPER_OK + "Message"));
        EXPECT_EQ(rig.done.size(), 0u) << "the balance waits for Done";

        // Three seconds outlast the print animation, so the buttons are live and both sounds have
        // been played. The comparison is with the whole list, so an extra, missing or reordered
        // sound fails.
        rig.Seconds(3);
        EXPECT_EQ(rig.EffectsPlayed(),
                  (std::vector<std::string>{"Print", c.moneySound == Sfx::MoneySend ? "MoneySend" : "MoneyReceive"}));
        // The first tap is taken; the tap, direct call and colour that follow must change nothing.
        // In the first row a second booking would leave 7000 instead of 8500, and a second
        // callback would make done hold two players.
        EXPECT_TRUE(rig.PressDone());
        rig.PressDone();  // a second tap while the screen slides away
        rig.machine->OnClickDone();
        rig.Present(c.colour);  // and a colour presented again
        EXPECT_EQ(p->money, c.balanceAfterDone);
        ASSERT_EQ(rig.done.size(), 1u);
        EXPECT_EQ(rig.done[0], p);
        EXPECT_EQ(rig.cancels, 0);
        EXPECT_TRUE(rig.machine->IsFinished());
    }
}

TEST(ScreenMachineTest, APaymentAboveTheBalanceIsRefusedAndCancelledWithoutMovingMoney) {
    for (bool withCards : {true, false}) {
        SCOPED_TRACE(withCards ? "card" : "colour");
        MachineRig rig(withCards);
        // One unit above Beto's 1000. Together with the exact-balance row of the receipts it pins
        // the limit: an amount equal to the balance passes, one more is refused.
        rig.Open(Action::Payment, 1001);
        rig.Present(Colour::Blue);
        EXPECT_TRUE(rig.Shown("Machine/Paper/PaperNoMoney"));
        EXPECT_FALSE(rig.Shown("Machine/Paper/PaperOk"));
        EXPECT_FALSE(rig.Shown("Machine/Paper/PaperPayPlayer"));
        EXPECT_TRUE(rig.Shown("Buttons/ButtonCancel"));
        EXPECT_FALSE(rig.Shown("Buttons/ButtonDone"));
        EXPECT_EQ(rig.TextAt("Machine/Paper/PaperNoMoney/NoMoney"),
                  "Beto, seu saldo é insuficiente para realizar essa operação. Use as seguintes opções para obter "
                  "mais fundos:\n\nVender imóveis de um terreno\nVender títulos a um jogador\nHipotecar um título\n\n"
                  "Tente novamente após obter mais fundos.");
        rig.Seconds(3);
        // Calls the handler directly because the hidden Done button could not deliver the click.
        // The handler itself has to ignore Done on a refusal, or the payment would go through
        // without the money to cover it.
        rig.machine->OnClickDone();  // Done is not offered on a refusal
        EXPECT_TRUE(rig.PressCancel());
        // A repeated tap on Cancel must not report a second cancel to the caller.
        rig.PressCancel();
        EXPECT_EQ(rig.cancels, 1);
        EXPECT_TRUE(rig.done.empty());
        EXPECT_EQ(rig.Get(Colour::Blue)->money, 1000);
    }
}

// A Done tapped while the bar is still dimmed (or still growing) sounds the soft refusal and changes
// nothing; once the bar is live the same tap is taken.
TEST(ScreenMachineTest, DoneBeforeTheButtonsAreLiveSoundsTheRefusal) {
    MachineRig rig(false);
    rig.Open(Action::Deposit, 100);
    rig.Present(Colour::Red);
    rig.Seconds(1.4f);  // dimmed, the printing sounds played
    Node& buttons = rig.At("Buttons");
    ASSERT_GT(buttons.tint.a, 0.0f);
    ASSERT_FALSE(MachineReceipt::AreButtonsLive(&buttons));
    // Counted after the printing sounds, so the single sound added by the early tap can be told
    // apart from them.
    const std::size_t before = rig.EffectsPlayed().size();
    rig.PressDone();
    std::vector<std::string> played = rig.EffectsPlayed();
    ASSERT_EQ(played.size(), before + 1);
    EXPECT_EQ(played.back(), "Refuse");
    EXPECT_TRUE(rig.done.empty());
    EXPECT_EQ(rig.Get(Colour::Red)->money, 10000);
    // About 1.8 seconds after the colour the bar is live. The balance then goes from 10000 to
    // 10100, which also shows that the early tap was not stored and booked later; that would have
    // given 10200.
    rig.Seconds(0.4f);
    ASSERT_TRUE(MachineReceipt::AreButtonsLive(&buttons));
    EXPECT_TRUE(rig.PressDone());
    EXPECT_EQ(rig.done.size(), 1u);
    EXPECT_EQ(rig.Get(Colour::Red)->money, 10100);
}

// In colour mode each roster colour button carries its colour's symbol and its player's name.
TEST(ScreenMachineTest, ColourButtonsShowTheSymbolAndThePlayersName) {
    MachineRig rig(false);
    rig.Open(Action::Payment, 100);
    struct Case {
        const char* button;
        const char* symbol;
        const char* name;
    } cases[] = {{"ColorRed", "symbol_circle", "Ana"},
                 {"ColorBlue", "symbol_triangle", "Beto"},
                 {"ColorYellow", "symbol_star", "Caio"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        const std::string path = std::string("Machine/PlayerColors/") + c.button;
        ASSERT_TRUE(rig.Shown(path));
        ASSERT_TRUE(rig.Shown(path + "/Symbol"));
        EXPECT_EQ(rig.At(path + "/Symbol").GetComponent<engine::ui::Image>()->sprite, c.symbol);
        EXPECT_EQ(rig.TextAt(path + "/PlayerName"), c.name);
    }
    // Green belongs to nobody in the roster, so its button must stay hidden.
    EXPECT_FALSE(rig.Shown("Machine/PlayerColors/ColorGreen"));
}

TEST(ScreenMachineTest, ReceiptAnimationEndsAtItsPositionsAndScales) {
    // Two densities on the same pixel size, so the positions and scales are checked as formulas of
    // the machine scale m and not as fixed numbers.
    for (float dpi : {320.0f, 160.0f}) {
        SCOPED_TRACE(dpi);
        MachineRig rig(false, dpi);
        const float m = game::ManagerScene::Measure(SCREEN_WIDTH, SCREEN_HEIGHT, dpi).machineScale;
        rig.Open(Action::Deposit, 100);
        Node& body = rig.At("Machine");
        Node& paper = rig.At("Machine/Paper");
        Node& buttons = rig.At("Buttons");
        EXPECT_FLOAT_EQ(body.scale.x, m);
        EXPECT_FLOAT_EQ(body.scale.y, m);
        // The starting height depends on m: for an m of 1 it would be 185.7143 - 480 = -294.2857.
        // The bar starts at scale 0 and is not seen until the receipt animation reaches it.
        EXPECT_FLOAT_EQ(body.position.y, m * 185.7143f - 480.0f);
        EXPECT_FLOAT_EQ(buttons.scale.x, 0.0f);
        // Taken before the colour is presented, as the reference for telling whether the paper's
        // scaling has begun.
        const float paperStartScale = paper.scale.x;

        rig.Present(Colour::Red);
        // Samples the middle of the sequence to check the overlap of its parts: the body is
        // strictly between its two ends while the paper keeps its first scale, and the bar already
        // has its dimmed scale but alpha 0. A change in a delay or duration shows up here even if
        // the end state is right.
        rig.Seconds(0.75f);  // body moving, paper rising, its scale not yet started, the buttons unseen
        EXPECT_GT(body.position.y, -1080.0f);
        EXPECT_LT(body.position.y, m * 185.7143f - 480.0f);
        EXPECT_FLOAT_EQ(paper.scale.x, paperStartScale);
        EXPECT_FLOAT_EQ(buttons.scale.x, MachineReceipt::BUTTONS_DIM_SCALE);
        EXPECT_FLOAT_EQ(buttons.tint.a, 0.0f);
        rig.Seconds(0.7f);  // 1.45 s: the body is down, the paper scale has begun, the buttons dimmed
        EXPECT_FLOAT_EQ(body.position.y, ScreenMachine::POS_MACHINE_DOWN);
        EXPECT_NE(paper.scale.x, paperStartScale);
        EXPECT_FLOAT_EQ(buttons.scale.x, MachineReceipt::BUTTONS_DIM_SCALE);
        EXPECT_FLOAT_EQ(buttons.tint.a, MachineReceipt::BUTTONS_DIM_ALPHA);
        EXPECT_FALSE(MachineReceipt::AreButtonsLive(&buttons));
        // At 2.65 seconds everything has settled. The paper is a child of the body, so its target
        // is divided by m: 0.9 / m times the body's m gives 0.9. For an m of 1 the paper's height
        // would be 1080 - 821.0402 + 103.6642 = 362.624.
        rig.Seconds(1.2f);
        EXPECT_FLOAT_EQ(paper.position.y, 1080.0f / m - 821.0402f + 103.6642f / m);
        EXPECT_FLOAT_EQ(paper.scale.x, 0.9f / m);
        EXPECT_FLOAT_EQ(paper.scale.y, 0.9f / m);
        EXPECT_FLOAT_EQ(buttons.scale.x, 1.0f);
        EXPECT_FLOAT_EQ(buttons.scale.y, 1.0f);
        EXPECT_FLOAT_EQ(buttons.tint.a, 1.0f);
        EXPECT_TRUE(MachineReceipt::AreButtonsLive(&buttons));
    }
}

TEST(ScreenMachineTest, AfterAResizeTheBodyAndTheReceiptAreAsAFreshStartAtTheNewSize) {
    using engine::scene::Vector3;
    struct Place {
        Vector3 bodyScale, bodyPosition, paperScale, paperPosition;
    };
    // Copies the vectors out, so the result remains usable after the rig and its nodes are gone.
    auto placeOf = [](MachineRig& rig) {
        Node& body = rig.At("Machine");
        Node& paper = rig.At("Machine/Paper");
        return Place{body.scale, body.position, paper.scale, paper.position};
    };
    auto near = [](const char* what, Vector3 got, Vector3 fresh, float within) {
        SCOPED_TRACE(what);
        EXPECT_NEAR(got.x, fresh.x, within);
        EXPECT_NEAR(got.y, fresh.y, within);
        EXPECT_NEAR(got.z, fresh.z, within);
    };
    // Before the colour, halfway through the print, on the printed receipt.
    for (float resizeAfter : {-1.0f, 0.75f, 2.7f}) {
        SCOPED_TRACE(resizeAfter);
        auto run = [resizeAfter](MachineRig& rig, bool resize) {
            rig.Open(Action::Deposit, 100);
            if (resizeAfter < 0.0f && resize) rig.app.Resize(1080, 2340, 280.0f);
            rig.Frame();
            if (resizeAfter < 0.0f) return;
            rig.Present(Colour::Red);
            rig.Seconds(resizeAfter);
            if (resize) rig.app.Resize(1080, 2340, 280.0f);
            // Fills the run up to three seconds whatever the moment of the resize, so the fresh
            // and the resized machine are compared after the same time: 0.75 + 2.25 or 2.7 + 0.3.
            rig.Seconds(3.0f - resizeAfter);
        };
        Place expected;
        {
            // Kept in a block of its own so that its destructor resets the static roster before
            // the resized rig fills it again. Destroyed later, it would remove the players the
            // second machine needs.
            MachineRig fresh(false, 280.0f, 1080, 2340);
            run(fresh, false);
            expected = placeOf(fresh);
        }
        MachineRig resized(false);
        // The scale must differ beforehand; otherwise the comparison at the end could succeed
        // without the machine reacting to the resize.
        ASSERT_NE(resized.At("Machine").scale.y, expected.bodyScale.y);  // another machine scale
        run(resized, true);
        const Place got = placeOf(resized);
        near("body scale", got.bodyScale, expected.bodyScale, 1e-4f);
        near("body position", got.bodyPosition, expected.bodyPosition, 1e-2f);
        near("paper scale", got.paperScale, expected.paperScale, 1e-4f);
        near("paper position", got.paperPosition, expected.paperPosition, 1e-2f);
    }
}

TEST(ScreenMachineTest, AColourOfNobodyOrOfAnotherPlayerShowsStepTwoAndAcceptsARetry) {
    struct Case {
        const char* name;
        bool withCards;
        bool givenAna;  // the caller already knows the player
        Colour wrong;
        const char* line1;
        const char* line2;
    };
    const Case cases[] = {
        {"card of nobody", true, false, Colour::Grey, "Não foi possível ler o seu cartão.",
         "Encoste o seu cartão no espaço abaixo novamente."},
        {"colour of nobody", false, false, Colour::Grey, "Essa cor não é a cor esperada.", "Escolha outra cor"},
        {"card of another player", true, true, Colour::Blue, "Não foi possível ler o seu cartão.",
         "Encoste o seu cartão no espaço abaixo novamente."},
        {"colour of another player", false, true, Colour::Blue, "Essa cor não é a cor esperada.", "Escolha outra cor"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MachineRig rig(c.withCards);
        rig.Open(Action::Payment, 500, c.givenAna ? rig.Get(Colour::Red) : nullptr);
        if (c.givenAna) {
            // A result of 0 from this search means that the message starts with "Ana, ": a machine
            // that knows its player addresses him by name.
            EXPECT_EQ(rig.TextAt("Machine/Step1/HelpMessage").rfind("Ana, ", 0), 0u);
        }
        EXPECT_TRUE(rig.Shown("Machine/Step1"));
        EXPECT_FALSE(rig.Shown("Machine/Step2"));
        if (c.withCards)
            rig.LayCard(c.wrong);
        else
            rig.machine->OnReadCard(c.wrong);  // the button of a colour nobody has is hidden
        EXPECT_FALSE(rig.Shown("Machine/Step1"));
        EXPECT_TRUE(rig.Shown("Machine/Step2"));
        EXPECT_EQ(rig.TextAt("Machine/Step2/MessageA"), c.line1);
        EXPECT_EQ(rig.TextAt("Machine/Step2/MessageB"), c.line2);
        EXPECT_FALSE(rig.machine->HasPrinted());
        // The reader is looked up in colour mode as well, because the last check of the loop
        // expects it to be off in both modes.
        auto* reader = rig.At("Machine/CardArea").GetComponent<game::CardPosition>();
        if (c.withCards) {
            // A rejected card switches the reader off for a second. The wait of 1.1 seconds goes
            // just past that, and without it the retry below would meet a closed reader. Colour
            // mode has no such pause, so its retry follows at once.
            EXPECT_FALSE(reader->isEnableCardReader);
            rig.Seconds(1.1f);
            EXPECT_TRUE(reader->isEnableCardReader) << "re-armed after a second";
        }
        rig.Present(Colour::Red);
        EXPECT_TRUE(rig.machine->HasPrinted());
        EXPECT_TRUE(rig.Shown("Machine/Step2")) << "the problem view stays up";
        EXPECT_EQ(rig.TextAt(PAPER_OK + "PlayerName"), "Ana");
        EXPECT_EQ(rig.TextAt(PAPER_OK + "BalanceNewAmount"), "$ 9.500");
        EXPECT_FALSE(reader->isEnableCardReader);
    }
}

TEST(ScreenMachineTest, EachModeOffersItsOwnWayToIdentifyThePlayer) {
    {
        SCOPED_TRACE("colour mode: only the roster's buttons, the reader never armed");
        MachineRig rig(false);
        // Asks for card reading at once although the mode is colour; the mode has to win and leave
        // the reader off.
        rig.Open(Action::Payment, 10, nullptr, nullptr, true);
        rig.Seconds(0.5f);
        for (auto [path, shown] : std::vector<std::pair<const char*, bool>>{{"ColorRed", true},
                                                                            {"ColorGreen", false},
                                                                            {"ColorBlue", true},
                                                                            {"ColorPurple", false},
                                                                            {"ColorYellow", true},
                                                                            {"ColorGrey", false}})
            EXPECT_EQ(rig.Shown(std::string("Machine/PlayerColors/") + path), shown) << path;
        EXPECT_FALSE(rig.Shown("Machine/ButtonHelp"));
        EXPECT_FALSE(rig.At("Machine/CardArea").GetComponent<game::CardPosition>()->isEnableCardReader);
        // The press must fail at the hidden button itself, so no colour reaches the machine.
        EXPECT_FALSE(rig.Press("Machine/PlayerColors/ColorGrey"));
        EXPECT_FALSE(rig.machine->HasPrinted());
    }
    {
        SCOPED_TRACE("card mode without reading at once: a card waits for EnableCardRead");
        MachineRig rig(true);
        rig.Open(Action::Payment, 10, nullptr, nullptr, false);
        EXPECT_FALSE(rig.Shown("Machine/PlayerColors"));
        EXPECT_TRUE(rig.Shown("Machine/ButtonHelp"));
        // The reader is closed, so this card is ignored. EnableCardRead(0.5f) arms it after its
        // delay and not at the call, which is why the second card is ignored too and the third one
        // is taken.
        rig.LayCard(Colour::Red);
        EXPECT_FALSE(rig.machine->HasPrinted());
        rig.machine->EnableCardRead(0.5f);
        rig.LayCard(Colour::Red);
        EXPECT_FALSE(rig.machine->HasPrinted()) << "half a second has not passed";
        rig.Seconds(0.5f);
        rig.LayCard(Colour::Red);
        EXPECT_TRUE(rig.machine->HasPrinted());
    }
}

TEST(ScreenMachineTest, TransferHalvesChargeThePayerAtOnceAndPrintBothPlayersForTheReceiver) {
    struct Case {
        const char* name;
        bool withCards;
        Colour receiver;
        const char* receiverOld;
        const char* receiverNew;
        std::int64_t receiverAfter;
    };
    // Ana pays 1500 of her 10000 before the receiver is asked for, so she stands at 8500. Caio
    // then goes from 0 to 1500. When Ana receives her own payment, her old balance as receiver is
    // 8500 and the new one 10000, so the transfer cancels out.
    const Case cases[] = {
        {"card, to another player", true, Colour::Yellow, "$ 0", "$ 1.500", 1500},
        {"colour, to another player", false, Colour::Yellow, "$ 0", "$ 1.500", 1500},
        {"colour, to the payer himself", false, Colour::Red, "$ 8.500", "$ 10.000", 10000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MachineRig rig(c.withCards);
        // Belongs to the payer's machine. NewMachine below destroys that screen, so this pointer
        // serves the first half only.
        auto* reader = rig.At("Machine/CardArea").GetComponent<game::CardPosition>();
        rig.Open(Action::Payment, 1500, nullptr, nullptr, false);
        // Set between Open and EnableCardRead, so the machine is already in transfer mode when the
        // first player can be identified.
        rig.table->isPayingPlayer = true;
        rig.machine->EnableCardRead(0.0f);
        rig.Frame();

        rig.Present(Colour::Grey);  // nobody: nothing is shown, a new attempt after a second
        EXPECT_TRUE(rig.Shown("Machine/Step1"));
        EXPECT_FALSE(rig.Shown("Machine/Step2"));
        rig.Seconds(1.1f);
        rig.Present(Colour::Blue);  // Beto has 1000
        EXPECT_TRUE(rig.Shown("Machine/Step2"));
        EXPECT_EQ(rig.TextAt("Machine/Step2/MessageA"), "Saldo insuficiente");
        EXPECT_EQ(rig.TextAt("Machine/Step2/MessageB"), "");
        EXPECT_EQ(rig.Get(Colour::Blue)->money, 1000);
        EXPECT_TRUE(rig.done.empty());
        if (c.withCards) {
            EXPECT_FALSE(reader->isEnableCardReader);
            rig.Seconds(1.1f);
            EXPECT_TRUE(reader->isEnableCardReader);
        }
        // The payer's half skips receipt and Done: the money leaves and the callback fires on
        // identification. The flag stays set, because the transfer is still waiting for its
        // receiver.
        rig.Present(Colour::Red);
        EXPECT_EQ(rig.Get(Colour::Red)->money, 8500) << "the payer pays as soon as he is identified";
        ASSERT_EQ(rig.done.size(), 1u);
        EXPECT_EQ(rig.done[0], rig.Get(Colour::Red));
        EXPECT_FALSE(rig.machine->HasPrinted());
        EXPECT_FALSE(rig.backButton->ActiveSelf());
        EXPECT_TRUE(rig.table->isPayingPlayer);
        rig.machine->OnClickPointRed();  // a second tap before the screen is gone
        // Waits past the second after which a reader is re-armed, then tries again. A finished
        // payer's machine must stay closed; a second charge would leave 7000.
        rig.Seconds(1.1f);
        rig.Present(Colour::Red);
        EXPECT_EQ(rig.Get(Colour::Red)->money, 8500);
        EXPECT_EQ(rig.done.size(), 1u);

        rig.NewMachine();
        // The payer's half hid the button. It is shown again so that the later check proves the
        // receiver's machine hides it by itself.
        rig.backButton->SetActive(true);
        rig.Open(Action::Deposit, 1500, nullptr, rig.Get(Colour::Red), false);
        rig.machine->EnableCardRead(0.0f);
        rig.Frame();
        // Drops the sounds of the first half, so the list compared below holds the receiver's half
        // alone. It expects MoneyReceive without the Print of an ordinary receipt.
        rig.device.ClearCalls();
        rig.Present(c.receiver);
        EXPECT_TRUE(rig.machine->HasPrinted());
        EXPECT_FALSE(rig.table->isPayingPlayer) << "the transfer ends with the receiver identified";
        EXPECT_FALSE(rig.backButton->ActiveSelf());
        EXPECT_TRUE(rig.Shown("Machine/Paper/PaperPayPlayer"));
        EXPECT_FALSE(rig.Shown("Machine/Paper/PaperOk"));
        EXPECT_FALSE(rig.Shown("Machine/Paper/PaperNoMoney"));
        EXPECT_TRUE(rig.Shown("Buttons/ButtonDone"));
        EXPECT_FALSE(rig.Shown("Buttons/ButtonCancel"));
        EXPECT_EQ(rig.TextAt(PAPER_PP + "Balance"), "$ 1.500");
        EXPECT_EQ(rig.TextAt(PAPER_PP + "Player1Name"), "Ana");
        EXPECT_EQ(rig.At(PAPER_PP + "Player1Color").GetComponent<engine::ui::Image>()->color, MyUtil::COLOR_PIN_RED);
        // Ana's balance is already 8500 at this point, so the old balance on the receipt has to be
        // the one before the charge, 8500 + 1500.
        EXPECT_EQ(rig.TextAt(PAPER_PP + "Player1OldBalance"), "$ 10.000");
        EXPECT_EQ(rig.TextAt(PAPER_PP + "Player1NewBalance"), "$ 8.500");
        EXPECT_EQ(rig.TextAt(PAPER_PP + "Player2Name"), rig.Get(c.receiver)->name);
        EXPECT_EQ(rig.At(PAPER_PP + "Player2Color").GetComponent<engine::ui::Image>()->color,
                  rig.Get(c.receiver)->pinColor);
        EXPECT_EQ(rig.TextAt(PAPER_PP + "Player2OldBalance"), c.receiverOld);
        EXPECT_EQ(rig.TextAt(PAPER_PP + "Player2NewBalance"), c.receiverNew);
        rig.Seconds(3);
        EXPECT_EQ(rig.EffectsPlayed(), std::vector<std::string>{"MoneyReceive"});
        EXPECT_TRUE(rig.done.empty()) << "the receiver's balance waits for Done";
        EXPECT_TRUE(rig.PressDone());
        rig.PressDone();
        EXPECT_EQ(rig.Get(c.receiver)->money, c.receiverAfter);
        // NewMachine emptied the list, so the one entry is the receiver; the payer was reported to
        // the first half.
        ASSERT_EQ(rig.done.size(), 1u);
        EXPECT_EQ(rig.done[0], rig.Get(c.receiver));
    }
}

TEST(ScreenMachineTest, ADepositMachineLeftInTransferModeWithoutAPayerWorksAsAnOrdinaryOne) {
    MachineRig rig(false);
    // The flag alone must not select the transfer receipt. With no payer passed to Open there is
    // no first player to print, so the machine falls back to PaperOk and books the deposit on Done
    // as usual.
    rig.table->isPayingPlayer = true;  // a transfer abandoned elsewhere
    rig.Open(Action::Deposit, 200);
    rig.Present(Colour::Red);
    EXPECT_TRUE(rig.Shown("Machine/Paper/PaperOk"));
    EXPECT_FALSE(rig.Shown("Machine/Paper/PaperPayPlayer"));
    EXPECT_EQ(rig.TextAt(PAPER_OK + "BalanceNewAmount"), "$ 10.200");
    rig.Seconds(3);
    EXPECT_TRUE(rig.PressDone());
    EXPECT_EQ(rig.Get(Colour::Red)->money, 10200);
    EXPECT_EQ(rig.done.size(), 1u);
}

TEST(ScreenMachineTest, PendingCallsEndWithTheMachine) {
    MachineRig rig(true);
    rig.Open(Action::Payment, 10);
    rig.LayCard(Colour::Grey);  // a re-arming is now pending
    // A handle can be asked after the destruction whether its machine still exists, which a plain
    // pointer cannot. One frame after Destroy it must be empty.
    Handle<ScreenMachine> machine(rig.machine);
    rig.root->Destroy();
    rig.Frame();
    EXPECT_FALSE(machine);
    // Runs past the second after which the re-arming was due, so a call that survived its machine
    // would fire here. The rig's root and machine pointers are stale from now on; the card goes
    // through the app and does not touch them.
    rig.Seconds(1.5f);
    rig.LayCard(Colour::Red);
    EXPECT_EQ(rig.Get(Colour::Red)->money, 10000);
}

TEST(ScreenMachineTest, TheMachineTemplatesInstantiate) {
    MachineRig rig(true);
    auto& library = engine::layout::TemplateLibrary::Main();
    // These two are instantiated without being added to the tree, so the checks concern what the
    // template itself sets up.
    auto layer = library.Instantiate("CanvasMachine");
    EXPECT_TRUE(layer->fillParent);
    auto main = library.Instantiate("MainCanvasMachine");
    EXPECT_TRUE(main->fillParent);
    EXPECT_NE(main->GetComponent<game::TweenPosition>(), nullptr);
    EXPECT_NE(rig.machine, nullptr);
}

// A balance at the 64-bit limit (a file from before the bound on balances) receives without overflowing.
TEST(ScreenMachineTest, ADepositOnABalanceAtTheLimitSaturates) {
    MachineRig rig(false);
    PlayerRef ana = rig.Get(Colour::Red);
    // Five below the maximum: adding 10 would exceed the range by 5, and signed overflow is
    // undefined in C++. The balance must stop at the maximum, both while the receipt is printed
    // and when Done books the deposit.
    ana->money = std::numeric_limits<std::int64_t>::max() - 5;
    rig.Open(Action::Deposit, 10);
    rig.Present(Colour::Red);
    ASSERT_TRUE(rig.machine->HasPrinted());
    rig.Seconds(3);
    EXPECT_TRUE(rig.PressDone());
    EXPECT_EQ(ana->money, std::numeric_limits<std::int64_t>::max());
}

}  // namespace

// The bubbles: centred when no help button stands beside them (colour mode); a problem told in one line
// (a transfer's "Saldo insuficiente") fills its bubble, a two-line one keeps both lines in place.
TEST(ScreenMachineBubblesTest, CentredWithoutHelpAndOneLineProblemsFillTheBubble) {
    for (bool withCards : {true, false}) {
        SCOPED_TRACE(withCards ? "cards" : "colours");
        float twoLineY = 0.0f;
        {
            MachineRig rig(withCards);
            // Both positions are read before Open, while the template's layout is untouched.
            // twoLineY lives outside the block because it is compared with a second machine after
            // this one has been destroyed.
            const float templateX = rig.At("Machine/Step1").position.x;
            twoLineY = rig.At("Machine/Step2/MessageA").position.y;
            rig.Open(Action::Payment, 1500, nullptr, nullptr, false);
            rig.table->isPayingPlayer = true;
            rig.machine->EnableCardRead(0.0f);
            rig.Frame();
            EXPECT_EQ(rig.Shown("Machine/ButtonHelp"), withCards);
            for (const char* bubble : {"Machine/Step1", "Machine/Step2"})
                EXPECT_FLOAT_EQ(rig.At(bubble).position.x, withCards ? templateX : 0.0f) << bubble;
            rig.Present(Colour::Blue);  // Beto cannot pay 1500
            ASSERT_TRUE(rig.Shown("Machine/Step2"));
            EXPECT_FLOAT_EQ(rig.At("Machine/Step2/MessageA").position.y, 0.0f);
            EXPECT_GT(rig.At("Machine/Step2/MessageA").size.y, rig.At("Machine/Step2").size.y * 0.7f);
            EXPECT_FALSE(rig.Shown("Machine/Step2/MessageB"));
        }
        MachineRig single(withCards);
        // The given player makes Blue a wrong colour and not a short balance, which leads to the
        // message in two lines. MessageA must then sit where the template put it, not at the 0 of
        // the one-line case.
        single.Open(Action::Payment, 100, single.Get(Colour::Red));
        single.Present(Colour::Blue);  // not the expected player
        ASSERT_TRUE(single.Shown("Machine/Step2"));
        EXPECT_FLOAT_EQ(single.At("Machine/Step2/MessageA").position.y, twoLineY);
        EXPECT_TRUE(single.Shown("Machine/Step2/MessageB"));
    }
}

TEST(ScreenMachineTest, ARefusedColourIsNotOfferedAndItsCardIsTurnedAwayWithTheGivenLines) {
    for (bool withCards : {true, false}) {
        SCOPED_TRACE(withCards ? "cards" : "colours");
        MachineRig rig(withCards);
        rig.Open(Action::Deposit, 1500, nullptr, rig.Get(Colour::Red), false);
        rig.table->isPayingPlayer = true;
        // Called after Open and before the reader is armed, so no card of the refused colour can
        // slip in between. In colour mode the refusal also hides the button of that colour.
        rig.machine->RefuseColor(Colour::Red, "Ana já pagou e não pode receber.",
                                 "Encoste o cartão de quem vai receber.");
        rig.machine->EnableCardRead(0.0f);
        rig.Frame();
        if (withCards) {
            rig.LayCard(Colour::Red);
        } else {
            EXPECT_FALSE(rig.Shown("Machine/PlayerColors/ColorRed"));
            EXPECT_TRUE(rig.Shown("Machine/PlayerColors/ColorBlue"));
            rig.machine->OnClickPointRed();  // whatever reaches the handler is turned away too
            rig.Frame();
        }
        EXPECT_TRUE(rig.Shown("Machine/Step2"));
        EXPECT_EQ(rig.TextAt("Machine/Step2/MessageA"), "Ana já pagou e não pode receber.");
        EXPECT_EQ(rig.TextAt("Machine/Step2/MessageB"), "Encoste o cartão de quem vai receber.");
        EXPECT_FALSE(rig.machine->HasPrinted());
        // Turning a card away does not end the transfer: the flag stays set and, after the pause,
        // Caio can still be identified as the receiver.
        EXPECT_TRUE(rig.table->isPayingPlayer);
        rig.Seconds(1.1f);
        rig.Present(Colour::Yellow);
        EXPECT_TRUE(rig.machine->HasPrinted());
        EXPECT_EQ(rig.TextAt(PAPER_PP + "Player2Name"), "Caio");
    }
}

TEST(ScreenMachineTest, AnAbandonedMachineTakesNothingMore) {
    for (bool withCards : {true, false}) {
        SCOPED_TRACE(withCards ? "cards" : "colours");
        MachineRig rig(withCards);
        auto* reader = rig.At("Machine/CardArea").GetComponent<game::CardPosition>();
        rig.Open(Action::Payment, 100);
        // Closes the reader at once and marks the machine as finished without reporting a player.
        rig.machine->Abandon();
        EXPECT_FALSE(reader->isEnableCardReader);
        rig.Present(Colour::Red);
        // Two seconds give a delayed re-arming time to happen; the reader must still be closed
        // afterwards.
        rig.Seconds(2);
        EXPECT_TRUE(rig.machine->IsFinished());
        EXPECT_FALSE(rig.machine->HasPrinted());
        EXPECT_FALSE(reader->isEnableCardReader);
        rig.machine->OnClickDone();
        EXPECT_TRUE(rig.done.empty());
        EXPECT_EQ(rig.Get(Colour::Red)->money, 10000);
    }
}

TEST(ScreenMachineTest, AGivenHelpTakesTheHelpButtonInBothModes) {
    for (bool withCards : {true, false}) {
        SCOPED_TRACE(withCards ? "cards" : "colours");
        MachineRig rig(withCards);
        const float templateX = rig.At("Machine/Step1").position.x;
        int helps = 0;
        // Given before Open here, so the help button must be shown from the start, even in colour
        // mode where it is otherwise hidden and the bubbles are centred.
        rig.machine->SetHelp([&helps] { ++helps; });
        rig.Open(Action::Payment, 100);
        EXPECT_TRUE(rig.Shown("Machine/ButtonHelp"));
        EXPECT_FLOAT_EQ(rig.At("Machine/Step1").position.x, templateX) << "the bubble stays beside the button";
        EXPECT_TRUE(rig.Press("Machine/ButtonHelp"));
        EXPECT_EQ(helps, 1);
    }
    // Given once the machine runs (colour mode), the button shows and the bubbles make room for it.
    MachineRig late(false);
    // Read before Open, which centres the bubbles in colour mode when no help is set.
    const float templateX = late.At("Machine/Step1").position.x;
    late.Open(Action::Payment, 100);
    EXPECT_FALSE(late.Shown("Machine/ButtonHelp"));
    // No frame runs between this call and the checks, so the button and the bubble's place must
    // change within the call itself.
    late.machine->SetHelp([] {});
    EXPECT_TRUE(late.Shown("Machine/ButtonHelp"));
    EXPECT_FLOAT_EQ(late.At("Machine/Step1").position.x, templateX);
}
