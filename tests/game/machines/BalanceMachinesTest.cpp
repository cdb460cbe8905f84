/*
 * Runs the balance and reset-of-life screens from their real templates inside a live app frame and
 * checks what a player would see and what happens to the ledger. Rig seats three players, opens
 * the ledger and offers the actions of a user: showing a card, pressing a button, letting time
 * pass. A screen is made, configured with a player or a callback, and then read through its node
 * paths. The last part covers the checkers that send the logo away while a machine stands in the
 * middle. Roster, log and logo flag are static, so Rig resets them and its order of set-up
 * matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/layout/TemplateLibrary.h"
#include "engine/platform/Log.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/cardreader/CardPosition.h"
#include "game/core/Ledger.h"
#include "game/core/MyUtil.h"
#include "game/core/Player.h"
#include "game/machines/MachineChecker.h"
#include "game/machines/ScreenBalance.h"
#include "game/machines/ScreenBalanceMachine.h"
#include "game/machines/ScreenResetLife.h"
#include "game/machines/ScreenResetLifeMachine.h"
#include "game/setup/ManagerScene.h"
#include "tests/support/AppTestFrame.h"

using engine::input::Input;
using engine::input::InputEvent;
using engine::platform::Log;
using engine::scene::Node;
using engine::scene::SceneTree;
using game::Ledger;
using game::MyUtil;
using game::Player;
using Colour = MyUtil::ColorPinType;
using Type = game::Transaction::TransactionType;
using PlayerRef = std::shared_ptr<Player>;

namespace {

// A live app frame of 720 x 1280 pixels at 320 dpi with a roster of Ana (red), Beto (blue) and Caio
// (yellow), 10000 each, and their ledger opened; screens are made from their templates.
class Rig {
public:
    // Reset comes before playWithCards because it turns that flag off. Players are seated before
    // Ledger::Open so that each gets an opening record, and the log is cleared last so that counts
    // start with the test's own actions. The empty scene loader gives a scene with nothing in it
    // but what a test adds.
    explicit Rig(bool withCards = false, float dpi = 320.0f) : app(720, 1280, dpi) {
        game::RegisterGameTypes();
        MyUtil::Reset();
        MyUtil::playWithCards = withCards;
        ana = Seat("Ana", Colour::Red);
        beto = Seat("Beto", Colour::Blue);
        caio = Seat("Caio", Colour::Yellow);
        Ledger::Open(10000);
        Log::Clear();
        tree.SetSceneLoader([](SceneTree&, const std::string&) {});
        tree.LoadSceneNow("Machines");
    }
    ~Rig() { MyUtil::Reset(); }

    // The id is taken from the roster size before the player is added, so ids run from 1 in
    // seating order: Ana has ledger list 1, Beto list 2 and Caio list 3.
    static PlayerRef Seat(const std::string& name, Colour colour) {
        auto p = std::make_shared<Player>(static_cast<std::int32_t>(MyUtil::players.size() + 1), name, 10000,
                                          MyUtil::GetColorByEnum(colour), MyUtil::GetDisabledColorByEnum(colour),
                                          colour);
        MyUtil::players.push_back(p);
        return p;
    }

    // Each call adds one more screen and leaves earlier ones in the scene. Paths given to the
    // other helpers are then looked up under the newest screen; a test that returns to an older
    // one must set root itself.
    template <class T>
    T& Make(const char* templateName) {
        Node& screen = tree.AddToScene(engine::layout::TemplateLibrary::Main().Instantiate(templateName));
        root = &screen;
        T* component = screen.GetComponent<T>();
        EXPECT_NE(component, nullptr) << templateName;
        return *component;
    }

    void Frame() { app.Frame(); }
    void Seconds(float seconds) { app.Seconds(seconds); }
    // A card through the reader's keypad shortcut (keys 1 to 6 are the six colours).
    void Card(Colour colour) {
        // Indexed by the colour's enum value, so the order of the keys has to follow the enum.
        static constexpr engine::input::Key KEYS[] = {engine::input::Key::Keypad1, engine::input::Key::Keypad2,
                                                      engine::input::Key::Keypad3, engine::input::Key::Keypad4,
                                                      engine::input::Key::Keypad5, engine::input::Key::Keypad6};
        InputEvent down;
        down.type = InputEvent::Type::KeyDown;
        down.key = KEYS[static_cast<int>(colour)];
        Input::Main().Push(down);
        // Down and up go into separate frames: the press is handled in its own frame, and the key
        // is released again before the next card.
        Frame();
        InputEvent up = down;
        up.type = InputEvent::Type::KeyUp;
        Input::Main().Push(up);
        Frame();
    }
    // Returns whether the button accepted the press. A wrong path or a missing button gives false,
    // and a wrong path also records a failure. The frame afterwards lets the effects of the click
    // settle before the test looks.
    bool Press(const std::string& path) {
        Node* node = root->Find(path);
        EXPECT_NE(node, nullptr) << path;
        auto* button = node ? node->GetComponent<engine::ui::Button>() : nullptr;
        bool pressed = button && button->Press();
        Frame();
        return pressed;
    }
    // Takes the parents into account: a node that is itself active counts as hidden when the group
    // around it is switched off.
    bool Shown(const std::string& path) {
        Node* node = root->Find(path);
        EXPECT_NE(node, nullptr) << path;
        return node && node->ActiveInHierarchy();
    }
    std::string TextAt(const std::string& path) {
        Node* node = root->Find(path);
        auto* text = node ? node->GetComponent<engine::ui::Text>() : nullptr;
        EXPECT_NE(text, nullptr) << path;
        return text ? text->GetText() : "";
    }
    game::CardPosition& Reader() { return *root->Find("Machine/CardArea")->GetComponent<game::CardPosition>(); }
    // Counts lines that are equal to the text as a whole; a line that only contains it does not
    // count.
    static long LogCount(const std::string& line) { return std::count(Log::Lines().begin(), Log::Lines().end(), line); }

    test_support::AppTestFrame app;
    // Declared after app because members are initialised in order of declaration and this one is
    // taken from app.
    SceneTree& tree = app.Tree();
    Node* root = nullptr;
    PlayerRef ana, beto, caio;
};

// An empty handle becomes a visible marker, so a missing text shows up as a difference in the
// compared lists.
std::vector<std::string> Texts(const std::vector<engine::scene::Handle<engine::ui::Text>>& texts) {
    std::vector<std::string> out;
    for (const auto& t : texts) out.push_back(t ? t->GetText() : "<none>");
    return out;
}

// Node names under PlayerColors, in the same order as the roster flags they are checked against.
const char* const COLOURS[] = {"ColorRed", "ColorGreen", "ColorBlue", "ColorPurple", "ColorYellow", "ColorGrey"};

}  // namespace

// ---- Statement ----

TEST(ScreenBalanceTest, ShowsEachRecordTypeWithItsLabelAndSign) {
    struct Case {
        Type type;
        std::int64_t value;
        bool withBeto;  // the record names Beto as the other player
        const char* label;
        const char* amount;
    };
    // The sign belongs to the type and not to the value, which is why the two zero amounts read
    // "-0" and "+0". Only payments between players put the other one's name in the label.
    const Case cases[] = {
        {Type::InitialMoney, 7000, false, "Saldo inicial:", "+7.000"},
        {Type::PayBank, 1500, false, "Pagamento para Banco:", "-1.500"},
        {Type::ReceiveBank, 250000, false, "Depósito do Banco:", "+250.000"},
        {Type::PayPlayer, 1500, true, "Pagamento para Beto", "-1.500"},
        {Type::ReceivePlayer, 1500, true, "Depósito de Beto", "+1.500"},
        {Type::PayGift, 1000, false, "Pagamento de presente:", "-1.000"},
        {Type::ReceiveGift, 3000, false, "Depósito de presentes:", "+3.000"},
        {Type::ReceiveSalary, 5000, false, "Depósito do salário:", "+5.000"},
        {Type::PayBank, 0, false, "Pagamento para Banco:", "-0"},
        {Type::ReceiveBank, 0, false, "Depósito do Banco:", "+0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label + std::string(" ") + c.amount);
        Rig rig;
        // Set apart from the records, which do not add up to it: the balance shown must come from
        // the player and not from a sum over the ledger.
        rig.ana->money = 1234567;
        Ledger::Append(rig.ana, c.type, c.value, c.withBeto ? rig.beto : nullptr);
        auto& statement = rig.Make<game::ScreenBalance>("ScreenBalance");
        statement.Configure(rig.ana);
        EXPECT_EQ(statement.textPlayerName1->GetText(), "Ana");
        EXPECT_EQ(statement.textBalance1->GetText(), "$ 1.234.567");
        EXPECT_EQ(statement.spritePlayerColor->color, MyUtil::COLOR_PIN_RED);
        // Row 0 is the opening record and row 1 the one under test. The last two rows stay empty,
        // as the template has them.
        EXPECT_EQ(Texts(statement.transactionOperations),
                  (std::vector<std::string>{"Saldo inicial:", c.label, "", ""}));
        EXPECT_EQ(Texts(statement.transactionValues), (std::vector<std::string>{"+10.000", c.amount, "", ""}));
        EXPECT_EQ(statement.transactionValues[1]->color,
                  c.amount[0] == '-' ? game::ScreenBalance::COLOR_DEBIT : game::ScreenBalance::COLOR_CREDIT);
    }
}

TEST(ScreenBalanceTest, ShowsTheLastFourRecordsOldestFirstAndLeavesTheOtherRowsAlone) {
    struct Case {
        int extraRecords;  // ReceiveBank of 1, 2, ... after the opening record
        std::vector<std::string> values;
    };
    // With the opening record, 3 extra records fill the four rows exactly. With 4 there are five,
    // so the opening one drops out, and with 5 the record of 1 goes too.
    const Case cases[] = {
        {0, {"+10.000", "keep", "keep", "keep"}},
        {3, {"+10.000", "+1", "+2", "+3"}},
        {4, {"+1", "+2", "+3", "+4"}},
        {5, {"+2", "+3", "+4", "+5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extraRecords);
        Rig rig;
        for (int i = 1; i <= c.extraRecords; ++i) Ledger::Append(rig.beto, Type::ReceiveBank, i);
        Ledger::Append(rig.ana, Type::PayBank, 99);  // other lists stay out of Beto's statement
        auto& statement = rig.Make<game::ScreenBalance>("ScreenBalance");
        // Marks the rows beforehand, so that a row Configure does not touch can be told from one
        // it writes as empty.
        for (auto& value : statement.transactionValues) value->SetText("keep");
        statement.Configure(rig.beto);
        EXPECT_EQ(Texts(statement.transactionValues), c.values);
        EXPECT_EQ(statement.spritePlayerColor->color, MyUtil::COLOR_PIN_BLUE);
    }
}

TEST(ScreenBalanceTest, ARecordOfNoKnownTypeRaisesTheStatementError) {
    Rig rig;
    // The ledger accepts the value without complaint; the error comes only when the statement
    // looks for a label.
    Ledger::Append(rig.ana, static_cast<Type>(8), 10);
    auto& statement = rig.Make<game::ScreenBalance>("ScreenBalance");
    try {
        statement.Configure(rig.ana);
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "!!! ERRO !!! PopupBalance - Tipo de transação inexistente");
    }
}

// ---- Balance machine ----

TEST(ScreenBalanceMachineTest, IsScaledToTheMachineScaleAndLoweredByItsCorrection) {
    for (float dpi : {320.0f, 192.7f, 120.0f}) {
        SCOPED_TRACE(dpi);
        Rig rig(false, dpi);
        const float scale = game::ManagerScene::Measure(720, 1280, dpi).machineScale;
        auto& machine = rig.Make<game::ScreenBalanceMachine>("ScreenBalanceMachine");
        Node& body = *rig.root->Find("Machine");
        // Kept from before the first frame, because the correction is applied there and later
        // positions are measured from this one.
        const float templateY = body.position.y;
        EXPECT_FLOAT_EQ(machine.scaleCorrective, 1.0f);
        rig.Frame();
        EXPECT_FLOAT_EQ(machine.scaleCorrective, scale);
        // The smaller the machine is drawn, the further it moves down. A scale of 0.7 gives 0.3 x
        // 8.3 = 2.49 world units, which is 249 layout units.
        EXPECT_FLOAT_EQ(machine.posCorrective, (1.0f - scale) * 0.83f * 10.0f);
        EXPECT_FLOAT_EQ(body.scale.x, scale);
        EXPECT_FLOAT_EQ(body.scale.y, scale);
        // posCorrective is in world units: 100 layout units each.
        EXPECT_FLOAT_EQ(body.position.y, templateY - machine.posCorrective * 100.0f);
        // The unscaled instruction stays just above the machine's top edge.
        EXPECT_FLOAT_EQ(rig.root->Find("MessageHolder")->position.y,
                        body.position.y + 380.0f * scale + game::ScreenBalanceMachine::MESSAGE_GAP);
        EXPECT_FLOAT_EQ(rig.root->Find("MessageHolder")->scale.x, 1.0f);
        // The correction must not be applied again on later frames, or the machine would sink step
        // by step.
        rig.Seconds(1);
        EXPECT_FLOAT_EQ(body.position.y, templateY - machine.posCorrective * 100.0f) << "moved once";

        // On a new screen it stands as a fresh start there.
        rig.app.Resize(1080, 2340, 280.0f);
        const float resized = game::ManagerScene::Measure(1080, 2340, 280.0f).machineScale;
        // Without a different scale the checks below would pass even if the resize were ignored.
        ASSERT_NE(resized, scale);
        EXPECT_FLOAT_EQ(machine.scaleCorrective, resized);
        EXPECT_FLOAT_EQ(body.scale.y, resized);
        // Measured from the template's height and not from the lowered one: a correction on top of
        // the first would place the machine too low.
        EXPECT_FLOAT_EQ(body.position.y,
                        templateY - (1.0f - resized) * game::ScreenBalanceMachine::POS_FACTOR * 100.0f);
        EXPECT_FLOAT_EQ(rig.root->Find("MessageHolder")->position.y,
                        body.position.y + 380.0f * resized + game::ScreenBalanceMachine::MESSAGE_GAP);
    }
    // Fixed numbers guard the factor itself, since the checks in the loop use whatever scale the
    // screen gives.
    EXPECT_NEAR((1.0f - 0.7f) * game::ScreenBalanceMachine::POS_FACTOR, 2.49f, 1e-5f);
    EXPECT_NEAR((1.0f - 0.5f) * game::ScreenBalanceMachine::POS_FACTOR, 4.15f, 1e-5f);
}

TEST(IdentifyingMachinesTest, EachModeOffersItsOwnWayToIdentifyThePlayer) {
    struct Case {
        const char* machine;
        bool withCards;
        bool readerArmed;
    };
    // The two machines differ in one point: without cards the balance machine still arms its
    // reader, while the reset-of-life machine leaves it off.
    const Case cases[] = {
        {"ScreenBalanceMachine", true, true},
        {"ScreenBalanceMachine", false, true},  // armed in both modes; idle without cards
        {"ScreenResetLifeMachine", true, true},
        {"ScreenResetLifeMachine", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.machine) + (c.withCards ? " card" : " colour"));
        Rig rig(c.withCards);
        if (std::string(c.machine) == "ScreenBalanceMachine")
            rig.Make<game::ScreenBalanceMachine>(c.machine);
        else
            rig.Make<game::ScreenResetLifeMachine>(c.machine);
        rig.Frame();
        EXPECT_EQ(rig.TextAt("MessageHolder/Message/Text"), c.withCards
                                                                ? "Jogador, encoste o seu cartão no espaço abaixo."
                                                                : "Jogador, escolha sua cor no espaço abaixo.");
        EXPECT_EQ(rig.Shown("MessageHolder/ButtonHelp"), c.withCards);
        EXPECT_EQ(rig.Shown("Machine/PlayerColors"), !c.withCards);
        EXPECT_EQ(rig.Reader().isEnableCardReader, c.readerArmed);
        if (!c.withCards) {
            // Only colours with a seated player are offered; the true entries stand at the indexes
            // of red, blue and yellow in COLOURS.
            const bool roster[] = {true, false, true, false, true, false};  // red, blue, yellow
            for (int i = 0; i < 6; ++i)
                EXPECT_EQ(rig.Shown(std::string("Machine/PlayerColors/") + COLOURS[i]), roster[i]) << COLOURS[i];
        }
    }
}

TEST(ScreenBalanceMachineTest, ACardOfNobodyIsReadAgainASecondLaterAndEachReadIsLogged) {
    Rig rig(true);
    rig.Make<game::ScreenBalanceMachine>("ScreenBalanceMachine");
    rig.Frame();
    // No one is seated with grey. The read is logged and switches the reader off, although no
    // player is found.
    rig.Card(Colour::Grey);
    EXPECT_EQ(Rig::LogCount("PopupBalanceMachine - OnReadCard"), 1);
    EXPECT_FALSE(rig.Reader().isEnableCardReader);
    // Stops short of the one-second pause; the next 0.2 s go past it. Both sides are checked so
    // that the pause can become neither much shorter nor much longer unnoticed.
    rig.Seconds(0.9f);
    EXPECT_FALSE(rig.Reader().isEnableCardReader);
    rig.Seconds(0.2f);
    EXPECT_TRUE(rig.Reader().isEnableCardReader) << "armed again after a second";
    EXPECT_EQ(rig.TextAt("MessageHolder/Message/Text"), "Jogador, encoste o seu cartão no espaço abaixo.")
        << "nothing shown";

    rig.Card(Colour::Blue);
    EXPECT_EQ(Rig::LogCount("PopupBalanceMachine - OnReadCard"), 2);
    EXPECT_FALSE(rig.Reader().isEnableCardReader) << "a read player disarms the reader";
    // Twice the pause, to show that the timer belongs to the failed read only and does not start
    // after a player was found.
    rig.Seconds(2);
    EXPECT_FALSE(rig.Reader().isEnableCardReader) << "no re-arming of its own";
}

// ---- Reset-of-life machine and confirmation ----

TEST(ScreenResetLifeMachineTest, HandsTheIdentifiedPlayerToItsCallbackOnce) {
    for (bool withCards : {true, false}) {
        SCOPED_TRACE(withCards ? "card" : "colour");
        Rig rig(withCards);
        auto& machine = rig.Make<game::ScreenResetLifeMachine>("ScreenResetLifeMachine");
        // Collects each call instead of keeping the last, so a second hand-over would be noticed.
        std::vector<PlayerRef> handed;
        machine.Configure("VOLTAR PARA O INÍCIO", [&handed](PlayerRef p) { handed.push_back(p); });
        EXPECT_EQ(rig.TextAt("Machine/Display/Title"), "VOLTAR PARA O INÍCIO");
        rig.Frame();
        // Unlike the balance machine, this one does not rescale itself: after a frame the body
        // still has the scale from its template.
        EXPECT_FLOAT_EQ(rig.root->Find("Machine")->scale.x, 0.7f) << "drawn as the template places it";

        if (withCards) {
            rig.Card(Colour::Purple);
            EXPECT_TRUE(handed.empty());
            // Waits out the pause after the unknown card; a card shown earlier would not be read.
            rig.Seconds(1.1f);
            EXPECT_TRUE(rig.Reader().isEnableCardReader);
            rig.Card(Colour::Yellow);
            rig.Card(Colour::Red);  // the reader disarmed itself: not read
        } else {
            // Calls the handler directly because the button is hidden; an unknown colour must not
            // reach the callback.
            machine.OnReadCard(Colour::Purple);  // nobody's colour has no button
            EXPECT_TRUE(handed.empty());
            EXPECT_TRUE(rig.Press("Machine/PlayerColors/ColorYellow"));
        }
        ASSERT_EQ(handed.size(), 1u);
        EXPECT_EQ(handed[0], rig.caio);
        EXPECT_FALSE(rig.Reader().isEnableCardReader);
        // The unknown colour and Caio's make two reads in either mode. The red card adds none,
        // because the reader was already off.
        EXPECT_EQ(Rig::LogCount("ScreenResetLifeMachine - OnReadCard"), 2);
    }
}

TEST(ScreenResetLifeTest, YesResetsTheBalanceAndTheStatementAndNoLeavesOnce) {
    Rig rig;
    // Balance and records agree here: 10000 - 6800 = 3200.
    rig.ana->money = 3200;
    Ledger::Append(rig.ana, Type::PayBank, 6800);
    Ledger::Append(rig.beto, Type::ReceivePlayer, 500, rig.ana);
    auto& screen = rig.Make<game::ScreenResetLife>("ScreenResetLife");
    int leaves = 0;
    screen.Configure(rig.ana, [&leaves] { ++leaves; });
    rig.Frame();
    EXPECT_EQ(screen.textPlayerName->GetText(), "Ana");
    EXPECT_EQ(screen.textBalance->GetText(), "$ 3.200");
    EXPECT_EQ(screen.spritePlayerColor->color, MyUtil::COLOR_PIN_RED);
    EXPECT_TRUE(rig.Shown("Card/Step1"));
    EXPECT_FALSE(rig.Shown("Card/Step2"));

    EXPECT_TRUE(rig.Press("Card/Step1/ButtonYes"));
    // Goes past the button to the handler itself; the single record checked below shows that a
    // repeated yes does not add a second opening.
    screen.OnClickYes();  // a second tap
    EXPECT_EQ(rig.ana->money, 10000);
    EXPECT_EQ(screen.textBalance->GetText(), "$ 10.000");
    ASSERT_EQ(MyUtil::transactions[1].size(), 1u);
    EXPECT_EQ(MyUtil::transactions[1][0].transactionType, Type::InitialMoney);
    EXPECT_EQ(MyUtil::transactions[1][0].valuePrice, 10000);
    // List 2 keeps Beto's opening record and his deposit from Ana: a reset empties only the
    // player's own list.
    EXPECT_EQ(MyUtil::transactions[2].size(), 2u) << "others' records naming Ana stay";
    EXPECT_FALSE(rig.Shown("Card/Step1"));
    EXPECT_TRUE(rig.Shown("Card/Step2"));
    // Confirming does not leave the screen; it moves on to the second step, whose button calls the
    // callback.
    EXPECT_EQ(leaves, 0);

    auto& statement = rig.Make<game::ScreenBalance>("ScreenBalance");
    statement.Configure(rig.ana);
    EXPECT_EQ(Texts(statement.transactionOperations), (std::vector<std::string>{"Saldo inicial:", "", "", ""}));
    EXPECT_EQ(Texts(statement.transactionValues), (std::vector<std::string>{"+10.000", "", "", ""}));

    // Making the statement moved root to the new screen, so it is set back before the button path
    // is looked up.
    rig.root = &screen.GetNode();
    EXPECT_TRUE(rig.Press("Card/Step2/ButtonOk"));
    // The screen has already been left through the other button, so this click must not call the
    // callback a second time.
    screen.OnClickNo();
    EXPECT_EQ(leaves, 1);
}

// ---- Logo watcher ----

namespace {

// A scene with the logo (tagged "LogoGame", its two clips) and checkers at world positions.
struct LogoScene {
    // Without a logo the animator stays null and Clip returns an empty text, so the same checks
    // can be used in both settings. The Rig is held by reference and has to outlive the scene.
    explicit LogoScene(Rig& rig, bool withLogo = true) : rig(rig) {
        if (!withLogo) return;
        Node& logo = rig.tree.SceneRoot().CreateChild("Logo");
        logo.tag = "LogoGame";
        animator = &logo.AddComponent<engine::ui::Animator>();
        animator->clips = {{"LogoGameEntering", "", "", false, {{0.0f}, {0.4f}}},
                           {"LogoGameLeaving", "", "", false, {{0.0f}, {0.4f}}}};
    }
    // Checkers hang directly under the scene root, so their position needs only the factor of 100
    // between world and layout units.
    Node& Checker(float worldX, float worldY) {
        Node& node = rig.tree.SceneRoot().CreateChild("Checker");
        node.position = {worldX * 100.0f, worldY * 100.0f, 0.0f};
        node.AddComponent<game::MachineChecker>();
        return node;
    }
    std::string Clip() const { return animator ? animator->CurrentClip() : ""; }

    Rig& rig;
    engine::ui::Animator* animator = nullptr;
};

}  // namespace

TEST(MachineCheckerTest, TheCheckerNearestTheCentreLineMovesTheLogo) {
    struct Case {
        const char* name;
        std::vector<std::pair<float, float>> checkers;  // world x, y
        bool logoInBefore;
        bool logoInAfter;
        const char* clip;
    };
    // The checker with the smallest distance to x = 0 decides. It sends the logo away when that
    // distance is below 5 and its y is above 0; x = 5 exactly and y = 0 exactly both bring the
    // logo in. With -3 against 8, only the height of the first counts.
    const Case cases[] = {
        {"alone in the middle", {{0, 1}}, true, false, "LogoGameLeaving"},
        {"alone at x = 5 exactly", {{5, 1}}, false, true, "LogoGameEntering"},
        {"alone at x = -4.9", {{-4.9f, 0.5f}}, true, false, "LogoGameLeaving"},
        {"alone on the centre line's height", {{0, 0}}, false, true, "LogoGameEntering"},
        {"the one at -3 decides against the one at 8", {{-3, 1}, {8, 1}}, true, false, "LogoGameLeaving"},
        {"the one at -3 below the centre decides", {{-3, -1}, {8, 1}}, false, true, "LogoGameEntering"},
        {"tied checkers both act", {{-2, 1}, {2, 1}}, true, false, "LogoGameLeaving"},
        {"already out: nothing played again", {{0, 1}}, false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        LogoScene scene(rig);
        // Set after Rig, whose set-up resets the flag, and before the first frame, in which the
        // checkers already act.
        MyUtil::isLogoIn = c.logoInBefore;
        for (auto [x, y] : c.checkers) scene.Checker(x, y);
        rig.Frame();  // the first pass runs on the first frame
        EXPECT_EQ(MyUtil::isLogoIn, c.logoInAfter);
        EXPECT_EQ(scene.Clip(), c.clip);
    }
}

TEST(MachineCheckerTest, FollowsItsMachineEveryFewTenthsAndBringsTheLogoBackWhenTheLastGoes) {
    Rig rig;
    LogoScene scene(rig);
    Node& machine = scene.Checker(0, 1);
    rig.Frame();
    EXPECT_FALSE(MyUtil::isLogoIn);
    // 720 layout units are 7.2 world units, beyond the limit of 5, so the next pass has to bring
    // the logo back.
    machine.position.x = 720.0f;  // slid one screen away
    rig.Seconds(0.2f);
    EXPECT_FALSE(MyUtil::isLogoIn) << "the next pass comes 0.3 s after the first";
    rig.Seconds(0.2f);
    EXPECT_TRUE(MyUtil::isLogoIn);
    EXPECT_EQ(scene.Clip(), "LogoGameEntering");

    machine.position.x = 0.0f;
    // Longer than the 0.3 s between passes, so at least one pass falls into this time.
    rig.Seconds(0.4f);
    EXPECT_FALSE(MyUtil::isLogoIn);
    // A destroyed checker can make no further pass, so the logo must return with its removal: one
    // frame is enough, with no wait for the interval.
    machine.Destroy();  // cleared while it stood in the middle
    rig.Frame();
    EXPECT_TRUE(MyUtil::isLogoIn);
    EXPECT_EQ(scene.Clip(), "LogoGameEntering");
}

TEST(MachineCheckerTest, WithoutALogoNothingChanges) {
    Rig rig;
    LogoScene scene(rig, false);
    scene.Checker(0, 1);
    // Long enough for several passes. The flag must stay true throughout, because there is no logo
    // that could have left.
    rig.Seconds(1);
    EXPECT_TRUE(MyUtil::isLogoIn);
}

// ---- Templates ----

TEST(BalanceTemplatesTest, LoadAndInstantiateWithEveryPartInPlace) {
    Rig rig;
    {
        auto& m = rig.Make<game::ScreenBalanceMachine>("ScreenBalanceMachine");
        // Pointers to the handles, so the screen's own members are tested: a part whose reference
        // in the template does not resolve is an empty handle and fails.
        for (const auto* part :
             {&m.buttonHelp, &m.playerColorsWithoutCards, &m.playerColorRed, &m.playerColorBlue, &m.playerColorGreen,
              &m.playerColorPurple, &m.playerColorYellow, &m.playerColorGrey, &m.machineTransform})
            EXPECT_TRUE(*part);
        EXPECT_TRUE(m.cardPosition);
        EXPECT_TRUE(m.textMessageMachine);
        // The checker is searched for in the whole subtree; without it the logo would not react to
        // this machine.
        EXPECT_NE(rig.root->GetComponentInChildren<game::MachineChecker>(), nullptr);
    }
    {
        auto& m = rig.Make<game::ScreenResetLifeMachine>("ScreenResetLifeMachine");
        for (const auto* part :
             {&m.buttonHelp, &m.playerColorsWithoutCards, &m.playerColorRed, &m.playerColorBlue, &m.playerColorGreen,
              &m.playerColorPurple, &m.playerColorYellow, &m.playerColorGrey, &m.machineTransform})
            EXPECT_TRUE(*part);
        EXPECT_TRUE(m.cardPosition);
        EXPECT_TRUE(m.textMessageMachine);
        EXPECT_TRUE(m.textMachineTitle);
        EXPECT_NE(rig.root->GetComponentInChildren<game::MachineChecker>(), nullptr);
    }
    {
        auto& s = rig.Make<game::ScreenBalance>("ScreenBalance");
        EXPECT_TRUE(s.textBalance1 && s.textPlayerName1 && s.spritePlayerColor);
        // The statement shows up to four records and needs a row for each.
        ASSERT_GE(s.transactionOperations.size(), 4u);
        // Labels and amounts are paired by index, so the loop below may use one index only when
        // both lists have the same length.
        ASSERT_EQ(s.transactionValues.size(), s.transactionOperations.size());
        for (std::size_t i = 0; i < s.transactionOperations.size(); ++i)
            EXPECT_TRUE(s.transactionOperations[i] && s.transactionValues[i]) << i;
    }
    {
        auto& r = rig.Make<game::ScreenResetLife>("ScreenResetLife");
        EXPECT_TRUE(r.textBalance && r.textPlayerName && r.spritePlayerColor && r.step1 && r.step2);
    }
}
