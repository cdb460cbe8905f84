/*
 * Plays three money flows of the game table from menu press to final screen: receiving a salary,
 * with or without the bonus coin game, giving gifts, and the reset of life. Each test builds a
 * TableRig, presses real buttons or calls screen handlers, and compares table.step, the sliding
 * strip and the screens held in popupStep2 to popupStep4 with what is expected. Money is checked
 * in the static roster and ledger of MyUtil and, after several of the payments, in the save file
 * read back. Since step changes at once while the strip needs time to slide, the order of checks
 * around Settle matters.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Settings.h"
#include "game/core/Ledger.h"
#include "game/machines/ScreenMachineGift.h"
#include "game/machines/ScreenResetLife.h"
#include "game/machines/ScreenResetLifeMachine.h"
#include "game/minigame/ManagerMiniGame.h"
#include "game/popups/PopupConfirmBonus.h"
#include "game/popups/PopupMessageTitleOk.h"
#include "game/table/ScreenReceiveGifts.h"
#include "game/table/ScreenReceiveSalary.h"
#include "tests/game/table/TableRig.h"

using namespace table_test;
using game::Transaction;
using TType = Transaction::TransactionType;
using Vector3 = engine::scene::Vector3;

namespace {

// The strip is the node that tweenMain moves. Its position matches a POS_MAIN value only when the
// slide has ended, so callers run Settle first.
Vector3 StripAt(TableRig& rig) { return rig.Table().tweenMain->GetNode().position; }
bool BackVisible(TableRig& rig) { return rig.Table().buttonBack->ActiveSelf(); }
// Ledger lists are indexed by player id, not by roster position. at() throws on an id without a
// list, and back() needs at least one record, which the opening balance provides.
const Transaction& LastRecord(const PlayerRef& player) { return MyUtil::transactions.at(player->id).back(); }

// The bonus setting for one test (after the rig: its storage manager loads the settings); off again
// afterwards.
class BonusSetting {
public:
    explicit BonusSetting(bool on) { Set(on ? 1 : 0); }
    ~BonusSetting() { Set(0); }
    // A copy would write 0 in its own destructor and switch the bonus off while the first object
    // is still in scope.
    BonusSetting(const BonusSetting&) = delete;
    BonusSetting& operator=(const BonusSetting&) = delete;

private:
    static void Set(int value) {
        engine::platform::Settings::Default().SetInt(game::ManagerStorage::KEY_BONUS_GAME, value);
    }
};

// The saved file read back: balances by roster position and every ledger list's types and values.
void ExpectSavedEqualsMemory(TableRig& rig) {
    // A failed ASSERT in here returns from this helper only, and the calling test goes on. The
    // sizes are asserted before each loop so that the indexing cannot run past either side.
    auto saved = game::ManagerStorage::ReadSaveFile(rig.SavePath());
    ASSERT_TRUE(saved) << saved.Error();
    const game::SaveDataModel& model = saved.Value();
    ASSERT_EQ(model.players.size(), MyUtil::players.size());
    for (std::size_t i = 0; i < model.players.size(); ++i) EXPECT_EQ(model.players[i].money, MyUtil::players[i]->money);
    ASSERT_EQ(model.transactions.size(), MyUtil::transactions.size());
    // Balances are matched by roster position, but this index is a player id. The ledger holds one
    // list more than there are players, because ids start at 1.
    for (std::size_t id = 0; id < model.transactions.size(); ++id) {
        ASSERT_EQ(model.transactions[id].size(), MyUtil::transactions[id].size()) << "list " << id;
        for (std::size_t k = 0; k < model.transactions[id].size(); ++k) {
            // The saved type is a plain 32-bit integer, so the enum in memory is cast before the
            // two are compared.
            EXPECT_EQ(model.transactions[id][k].transactionType,
                      static_cast<std::int32_t>(MyUtil::transactions[id][k].transactionType));
            EXPECT_EQ(model.transactions[id][k].valuePrice, MyUtil::transactions[id][k].valuePrice);
        }
    }
}

// The popup of that type on show in the popup layer, if any.
template <class T>
T* OpenPopup(TableRig& rig) {
    // A popup that has been closed can still be a child of the layer until its destruction is
    // carried out, so children being destroyed are passed over. The first match in child order
    // wins, and a missing layer gives null.
    Node* layer = rig.Find("CanvasPopup");
    if (!layer) return nullptr;
    for (auto& child : layer->Children())
        if (!child->IsDestroying())
            if (auto* popup = child->GetComponentInChildren<T>()) return popup;
    return nullptr;
}

// The start popup has to be dismissed before the menu is used; each test does so before its first
// menu button, directly or through BonusQuestion.
void Start(TableRig& rig) { rig.Press("CanvasPopup/PopupStart/Panel/ButtonStart"); }

// Presses a button on the choice screen in popupStep2 and runs no frames afterwards, so a caller
// can inspect the table during the slide or call Settle itself.
void ChooseProfession(TableRig& rig, const std::string& button) {
    Node* choice = rig.Table().popupStep2.Get();
    ASSERT_NE(choice, nullptr);
    Node* node = choice->Find("Panel/" + button);
    ASSERT_NE(node, nullptr) << button;
    TableRig::Press(*node);
}

// The salary flow with the bonus game on, up to the bonus question over the game.
game::PopupConfirmBonus* BonusQuestion(TableRig& rig, const std::string& profession) {
    // The first Settle lets the profession choice arrive before it is pressed, the second lets the
    // game screen slide in and ask its question. The result is null if no such popup is showing.
    Start(rig);
    rig.PressMenu("ButtonReceiveSalary");
    rig.Settle();
    ChooseProfession(rig, profession);
    rig.Settle();
    return OpenPopup<game::PopupConfirmBonus>(rig);
}

// A handle tests false once its node is destroyed, so this gives null for an empty slot and for a
// machine that has been removed, as well as for a screen without a machine.
game::ScreenMachine* MachineAt(Handle<Node>& screen) {
    return screen ? screen->GetComponentInChildren<game::ScreenMachine>() : nullptr;
}

game::ScreenMachineGift* GiftMachine(TableRig& rig) {
    Node* screen = rig.Table().popupStep3.Get();
    return screen ? screen->GetComponentInChildren<game::ScreenMachineGift>() : nullptr;
}

// The six colour points go in as red, green, blue, purple, yellow, grey, the same order as in the
// reset of life test. Keep the order when changing either place.
void PresentGift(TableRig& rig, game::ScreenMachineGift& machine, Colour colour) {
    rig.PresentTo({machine.playerColorRed, machine.playerColorGreen, machine.playerColorBlue, machine.playerColorPurple,
                   machine.playerColorYellow, machine.playerColorGrey},
                  colour);
}

// With the bonus on, popupStep3 holds the coin game and the salary machine comes later in
// popupStep4; with it off, popupStep3 holds the machine itself.
game::ManagerMiniGame* MiniGame(TableRig& rig) {
    Node* screen = rig.Table().popupStep3.Get();
    return screen ? screen->GetComponentInChildren<game::ManagerMiniGame>() : nullptr;
}

// The id is the roster size before the push plus one, so a fourth player gets id 4. The ledger
// gets no list here, so call Balances after the last player is added.
PlayerRef AddPlayer(const std::string& name, Colour colour, std::int64_t money) {
    auto player = std::make_shared<game::Player>(static_cast<std::int32_t>(MyUtil::players.size() + 1), name, money,
                                                 MyUtil::GetColorByEnum(colour), MyUtil::GetDisabledColorByEnum(colour),
                                                 colour);
    MyUtil::players.push_back(player);
    return player;
}

// Every balance set, and the ledger opened again so that each list starts from that balance.
void Balances(const std::vector<std::int64_t>& money) {
    // The list may be shorter than the roster, leaving the remaining balances alone, but never
    // longer, since each entry indexes a player.
    for (std::size_t i = 0; i < money.size(); ++i) MyUtil::players[i]->money = money[i];
    // Six players need seven lists, because the highest id is 6 and is used as an index. Earlier
    // records are dropped, so each player starts with exactly one record and later size checks
    // count from there.
    MyUtil::transactions.assign(MyUtil::players.size() + 1, {});
    for (const auto& p : MyUtil::players) game::Ledger::Append(p, TType::InitialMoney, p->money);
}

// The parameter goes straight to the TableRig constructor, so each of these tests runs once per
// input mode.
class SalaryGiftModes : public ::testing::TestWithParam<bool> {};

// ---- Salary ----

TEST_P(SalaryGiftModes, SalaryWithoutTheBonusGoesStraightToTheMachine) {
    TableRig rig(GetParam());
    BonusSetting bonus(false);
    ManagerGame& table = rig.Table();
    Start(rig);
    rig.PressMenu("ButtonReceiveSalary");
    EXPECT_EQ(table.step, 2);
    EXPECT_TRUE(BackVisible(rig));
    rig.Settle();
    ChooseProfession(rig, "ButtonMedic");
    Handle<Node> first = table.popupStep3;
    ChooseProfession(rig, "ButtonChef");  // a second profession during the slide
    // Equal handles show that the second tap did not replace the screen opened by the first. The
    // amount checked further down is still the Medic's 50000, not the Chef's 24000.
    EXPECT_EQ(table.popupStep3, first);
    EXPECT_EQ(table.step, 3);
    EXPECT_TRUE(BackVisible(rig));
    rig.Settle();
    game::ScreenMachine* machine = MachineAt(table.popupStep3);
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(TableRig::TextOf(machine->textValue), "+$ 50.000");
    rig.Present(*machine, Colour::Red);
    rig.Settle();
    EXPECT_FALSE(machine->buttonCancel->ActiveSelf());  // a deposit offers no Cancel
    // Done is pressed twice and must pay once: Ana goes from 1000 to 51000, and her list holds the
    // opening balance plus a single salary record.
    TableRig::PressDone(*machine);
    TableRig::PressDone(*machine);
    EXPECT_EQ(table.step, 1);
    EXPECT_EQ(rig.ana->money, 51000);
    ASSERT_EQ(MyUtil::transactions[rig.ana->id].size(), 2u);
    EXPECT_EQ(LastRecord(rig.ana).transactionType, TType::ReceiveSalary);
    EXPECT_EQ(LastRecord(rig.ana).valuePrice, 50000);
    // Nothing in the test asks for a save, so this holds only if Done has already written the
    // file.
    ExpectSavedEqualsMemory(rig);
    rig.Settle();
    EXPECT_EQ(StripAt(rig), ManagerGame::POS_MAIN_1);
    EXPECT_FALSE(table.popupStep2);
    EXPECT_FALSE(table.popupStep3);
}

// Opens the machine for each of the seven professions in one rig and leaves it again without
// presenting a player. As nothing is paid, the same table can serve the whole loop, and Ana's
// balance and single record are checked once at the end.
TEST(SalaryTest, EveryProfessionPaysItsSalary) {
    struct Case {
        const char* button;
        std::int64_t salary;
    };
    const Case cases[] = {{"ButtonEnterprising", 12000}, {"ButtonMedic", 50000},    {"ButtonChef", 24000},
                          {"ButtonLawyer", 50000},       {"ButtonEngineer", 50000}, {"ButtonPublisher", 20000},
                          {"ButtonSpecialist", 16000}};
    TableRig rig(false);
    BonusSetting bonus(false);
    Start(rig);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        rig.PressMenu("ButtonReceiveSalary");
        rig.Settle();
        ChooseProfession(rig, c.button);
        rig.Settle();
        game::ScreenMachine* machine = MachineAt(rig.Table().popupStep3);
        ASSERT_NE(machine, nullptr);
        EXPECT_EQ(machine->amount, c.salary);
        EXPECT_EQ(machine->actionType, MyUtil::ActionType::Deposit);
        // Back to the choice, then to the menu: nothing paid.
        rig.Press("CanvasPopup/Hud/ButtonBack");
        rig.Settle();
        // The first back press goes from step 3 to the choice and removes the machine, the second
        // from the choice to the menu. Both slides must end before the next round presses the menu
        // again.
        EXPECT_EQ(rig.Table().step, 2);
        EXPECT_FALSE(rig.Table().popupStep3);
        rig.Press("CanvasPopup/Hud/ButtonBack");
        rig.Settle();
        EXPECT_EQ(rig.Table().step, 1);
    }
    EXPECT_EQ(rig.ana->money, 1000);
    EXPECT_EQ(MyUtil::transactions[rig.ana->id].size(), 1u);
}

// Declined: the machine at the step-4 position with step 3, exactly the salary, back to the menu on Done.
TEST_P(SalaryGiftModes, BonusDeclinedPaysTheExactSalary) {
    TableRig rig(GetParam());
    BonusSetting bonus(true);
    ManagerGame& table = rig.Table();
    Start(rig);
    rig.PressMenu("ButtonReceiveSalary");
    rig.Settle();
    ChooseProfession(rig, "ButtonChef");
    EXPECT_EQ(table.step, 3);
    // The back button stays hidden while the bonus question is open and returns once the machine
    // has arrived.
    EXPECT_FALSE(BackVisible(rig));
    ASSERT_NE(MiniGame(rig), nullptr);
    rig.Settle();
    auto* question = OpenPopup<game::PopupConfirmBonus>(rig);
    ASSERT_NE(question, nullptr);
    question->OnClickNo();
    // The second No comes before any frame has run, so the popup object still exists and has to
    // ignore it.
    question->OnClickNo();
    rig.Settle();
    EXPECT_EQ(table.step, 3);
    EXPECT_EQ(StripAt(rig), ManagerGame::POS_MAIN_4);
    EXPECT_TRUE(BackVisible(rig));
    game::ScreenMachine* machine = MachineAt(table.popupStep4);
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(TableRig::TextOf(machine->textValue), "+$ 24.000");
    rig.Present(*machine, Colour::Blue);
    rig.Settle();
    TableRig::PressDone(*machine);
    EXPECT_EQ(table.step, 1);
    EXPECT_FALSE(BackVisible(rig));
    // Beto starts with 5000, and the Chef's 24000 makes 29000.
    EXPECT_EQ(rig.beto->money, 29000);
    EXPECT_EQ(LastRecord(rig.beto).transactionType, TType::ReceiveSalary);
    EXPECT_EQ(LastRecord(rig.beto).valuePrice, 24000);
    ExpectSavedEqualsMemory(rig);
    rig.Settle();
    EXPECT_EQ(StripAt(rig), ManagerGame::POS_MAIN_1);
    EXPECT_FALSE(table.popupStep3);
    EXPECT_FALSE(table.popupStep4);
}

// Played without a catch: the game pays 0, and the machine records a salary of 0.
TEST(BonusTest, PlayedWithoutACatchPaysNothing) {
    TableRig rig(false);
    BonusSetting bonus(true);
    ManagerGame& table = rig.Table();
    auto* question = BonusQuestion(rig, "ButtonMedic");
    ASSERT_NE(question, nullptr);
    question->OnClickYes();
    rig.Frame();
    game::ManagerMiniGame* game = MiniGame(rig);
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->popupMiniGame->ActiveSelf());
    game->OnClickPlay();
    EXPECT_FALSE(rig.Find("CanvasPopup/Hud/ButtonSettings")->ActiveSelf());
    // The round is run for its own configured length plus one second, so the test still reaches
    // the final popup if timeFinish changes.
    rig.app.Seconds(game->timeFinish + 1.0);
    ASSERT_TRUE(game->popupFinal->ActiveSelf());
    EXPECT_EQ(TableRig::TextOf(game->textFinalCoins), "0 moedas,");
    game->OnClickConfirm();
    // A repeated Confirm must neither hide the settings button again nor disturb the machine that
    // is opening.
    game->OnClickConfirm();
    EXPECT_TRUE(rig.Find("CanvasPopup/Hud/ButtonSettings")->ActiveSelf());
    rig.Settle();
    EXPECT_EQ(table.step, 3);
    game::ScreenMachine* machine = MachineAt(table.popupStep4);
    ASSERT_NE(machine, nullptr);
    // The result of the game takes the place of the Medic's 50000 instead of being added to it.
    // With 0, Caio stays at 300, yet Done still writes a ReceiveSalary record, with value 0.
    EXPECT_EQ(machine->amount, 0);
    rig.Present(*machine, Colour::Yellow);
    rig.Settle();
    TableRig::PressDone(*machine);
    EXPECT_EQ(rig.caio->money, 300);
    EXPECT_EQ(LastRecord(rig.caio).transactionType, TType::ReceiveSalary);
    EXPECT_EQ(LastRecord(rig.caio).valuePrice, 0);
    ExpectSavedEqualsMemory(rig);
}

// With step 3 while the strip shows the step-4 machine, back goes to the salary choice, takes the game
// away and leaves the machine until a new choice replaces it; that machine takes no colour meanwhile.
TEST_P(SalaryGiftModes, BackFromTheBonusMachineReturnsToTheChoice) {
    TableRig rig(GetParam());
    BonusSetting bonus(true);
    ManagerGame& table = rig.Table();
    BonusQuestion(rig, "ButtonLawyer")->OnClickNo();
    rig.Settle();
    // Both handles are taken before back is pressed, because the table's own slots are filled
    // again later. They then tell which of the old screens is still alive.
    Handle<Node> oldMachine = table.popupStep4;
    Handle<Node> oldGame = table.popupStep3;
    rig.Press("CanvasPopup/Hud/ButtonBack");
    EXPECT_EQ(table.step, 2);
    rig.Settle();
    EXPECT_EQ(StripAt(rig), ManagerGame::POS_MAIN_2);
    EXPECT_FALSE(oldGame);
    EXPECT_TRUE(oldMachine);
    EXPECT_TRUE(BackVisible(rig));
    rig.Present(*MachineAt(oldMachine), Colour::Red);
    rig.Settle();
    // The old machine is still in the scene but has been left, so presenting red to it must print
    // nothing.
    EXPECT_FALSE(MachineAt(oldMachine)->HasPrinted());

    ChooseProfession(rig, "ButtonSpecialist");
    rig.Settle();
    OpenPopup<game::PopupConfirmBonus>(rig)->OnClickNo();
    rig.Settle();
    EXPECT_FALSE(oldMachine);
    game::ScreenMachine* machine = MachineAt(table.popupStep4);
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->amount, 16000);
    rig.Present(*machine, Colour::Red);
    rig.Settle();
    TableRig::PressDone(*machine);
    EXPECT_EQ(rig.ana->money, 17000);
    // Ana's 1000 plus the Specialist's 16000 gives 17000. Two records, the opening balance and
    // this salary, show that the earlier attempt on the old machine left no trace.
    EXPECT_EQ(MyUtil::transactions[rig.ana->id].size(), 2u);
    rig.Settle();
    EXPECT_EQ(table.step, 1);
    EXPECT_EQ(StripAt(rig), ManagerGame::POS_MAIN_1);
}

// Back from the bonus machine, and the next profession chosen at once (while the strip still slides): the
// machine left behind is disarmed, so a card laid during the new bonus question or the coin game goes
// to nobody (no receipt, no sound, the back button as it was); the new machine reads it afterwards.
TEST(BonusTest, TheMachineLeftByBackReadsNoLaterCard) {
    TableRig rig(true);
    BonusSetting bonus(true);
    ManagerGame& table = rig.Table();
    BonusQuestion(rig, "ButtonLawyer")->OnClickNo();
    rig.Settle();
    Handle<Node> oldMachine = table.popupStep4;
    ASSERT_NE(MachineAt(oldMachine), nullptr);
    rig.Press("CanvasPopup/Hud/ButtonBack");
    // Two frames instead of Settle keep the back slide running when the next profession is chosen,
    // which is the situation under test.
    rig.Frames(2);
    ChooseProfession(rig, "ButtonSpecialist");
    rig.Frames(2);
    ASSERT_NE(OpenPopup<game::PopupConfirmBonus>(rig), nullptr);
    ASSERT_EQ(table.step, 3);
    // The state of the back button is remembered and compared afterwards, so the check is that the
    // card changes nothing, whichever state it was in.
    const bool backShown = BackVisible(rig);
    // Calls made so far are cleared so that the later check on Effects concerns only the card laid
    // next.
    rig.device.ClearCalls();
    rig.Present(*MachineAt(oldMachine), Colour::Red);
    rig.Frames(30);
    ASSERT_NE(MachineAt(oldMachine), nullptr);  // still kept: the new slide replaced the one that removes it
    EXPECT_FALSE(MachineAt(oldMachine)->HasPrinted());
    EXPECT_TRUE(rig.Effects().empty());
    EXPECT_EQ(BackVisible(rig), backShown);

    // The coin game played: a card laid meanwhile goes to nobody either.
    OpenPopup<game::PopupConfirmBonus>(rig)->OnClickYes();
    rig.Frames(10);
    rig.Present(*MachineAt(oldMachine), Colour::Red);
    rig.Frames(30);
    // The old machine may or may not have been removed by now, so it is looked up again and
    // checked only if it is still there.
    if (game::ScreenMachine* left = MachineAt(oldMachine)) {
        EXPECT_FALSE(left->HasPrinted());
    }
    EXPECT_EQ(rig.ana->money, 1000);
}

// The bonus question closed by the back key: the choice comes back with its back button.
TEST(BonusTest, QuestionClosedByTheBackKeyReturnsToTheChoice) {
    TableRig rig(false);
    BonusSetting bonus(true);
    ManagerGame& table = rig.Table();
    ASSERT_NE(BonusQuestion(rig, "ButtonMedic"), nullptr);
    engine::input::InputEvent key;
    key.type = engine::input::InputEvent::Type::KeyUp;
    key.key = engine::input::Key::Escape;
    // The event is only queued here; the frames that follow deliver it. The step returns to 2
    // early, while the game screen is gone only after the slide has settled.
    engine::input::Input::Main().Push(key);
    rig.Frames(3);
    EXPECT_EQ(OpenPopup<game::PopupConfirmBonus>(rig), nullptr);
    EXPECT_EQ(table.step, 2);
    EXPECT_TRUE(BackVisible(rig));
    rig.Settle();
    EXPECT_FALSE(table.popupStep3);
    EXPECT_EQ(StripAt(rig), ManagerGame::POS_MAIN_2);
    EXPECT_EQ(rig.ana->money, 1000);
}

// ---- Gifts ----

struct GiftCheckCase {
    const char* name;
    std::vector<std::int64_t> balances;  // Ana, Beto, Caio
    const char* button;
    const char* refused;  // the player named, or null when the machine opens
};

TEST(GiftTest, EveryPlayerMustBeAbleToPay) {
    // The receiver is not known yet when a value is chosen, so each balance must reach the value
    // of one gift. 999 is below 1000 and names Beto, although Caio with 998 is short too; exactly
    // 1000 passes; Ana's 1999 blocks a gift of 2000 even if she would have received it.
    const GiftCheckCase cases[] = {
        {"999 cannot give 1000", {5000, 999, 998}, "Button1000", "Beto"},
        {"exactly 1000 can give 1000", {1000, 1000, 1000}, "Button1000", nullptr},
        {"the receiver counts too", {1999, 5000, 5000}, "Button2000", "Ana"},
        {"the first in roster order", {3000, 1500, 1000}, "Button2000", "Beto"},
    };
    for (const GiftCheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each case, because an accepted case leaves its machine open at step 3.
        TableRig rig(false);
        // The balances are set before the value button is pressed, since that press is what
        // triggers the check.
        Balances(c.balances);
        Start(rig);
        rig.PressMenu("ButtonGift");
        rig.Settle();
        Node* choice = rig.Table().popupStep2.Get();
        ASSERT_NE(choice, nullptr);
        TableRig::Press(*choice->Find(std::string("Panel/") + c.button));
        rig.Frame();
        auto* message = OpenPopup<game::PopupMessageTitleOk>(rig);
        if (!c.refused) {
            EXPECT_EQ(message, nullptr);
            EXPECT_EQ(rig.Table().step, 3);
            EXPECT_NE(GiftMachine(rig), nullptr);
            continue;
        }
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(TableRig::TextOf(message->textTitle), "SALDO INSUFICIENTE!");
        EXPECT_EQ(TableRig::TextOf(message->textDescription),
                  std::string(c.refused) +
                      " não possui saldo suficiente. Pegue notas promissórias antes de fazer essa ação.");
        message->OnClickOk();
        rig.Frame();
        EXPECT_EQ(OpenPopup<game::PopupMessageTitleOk>(rig), nullptr);
        EXPECT_EQ(rig.Table().step, 2);
        EXPECT_FALSE(rig.Table().popupStep3);
        for (std::size_t i = 0; i < c.balances.size(); ++i) EXPECT_EQ(MyUtil::players[i]->money, c.balances[i]);
    }
}

struct GiftCase {
    const char* name;
    // 3 means the rig's own roster and 6 adds three more; another number would not change the
    // roster but would make the expected totals wrong.
    int players;
    const char* button;
    // What one giver pays, not the sum that the receiver gets.
    std::int64_t gift;
    Colour receiver;
};

TEST_P(SalaryGiftModes, GiftsMoveFromEveryGiverToTheReceiver) {
    const GiftCase cases[] = {
        {"2000 among three", 3, "Button2000", 2000, Colour::Blue},
        {"1000 among six", 6, "Button1000", 1000, Colour::Grey},
        {"2000 among six", 6, "Button2000", 2000, Colour::Red},
    };
    for (const GiftCase& c : cases) {
        SCOPED_TRACE(c.name);
        TableRig rig(GetParam());
        ManagerGame& table = rig.Table();
        if (c.players == 6) {
            // Green, purple and grey are free because Ana, Beto and Caio hold red, blue and
            // yellow. The 0 is overwritten by Balances just below.
            AddPlayer("Dani", Colour::Green, 0);
            AddPlayer("Eva", Colour::Purple, 0);
            AddPlayer("Fabio", Colour::Grey, 0);
        }
        Balances(std::vector<std::int64_t>(MyUtil::players.size(), 5000));
        // Everyone but the receiver pays: 2000 among three gives 4000, 1000 among six gives 5000
        // and 2000 among six gives 10000. From 5000 each, the receivers end with 9000, 10000 and
        // 15000.
        const std::int64_t total = c.gift * (c.players - 1);
        Start(rig);
        rig.PressMenu("ButtonGift");
        rig.Settle();
        Node* choice = table.popupStep2.Get();
        TableRig::Press(*choice->Find(std::string("Panel/") + c.button));
        Handle<Node> first = table.popupStep3;
        TableRig::Press(*choice->Find(std::string("Panel/") + c.button));  // a second tap: one machine
        EXPECT_EQ(table.popupStep3, first);
        // The table keeps both figures: originalPrice is taken from each giver, price is added to
        // the receiver.
        EXPECT_EQ(table.originalPrice, c.gift);
        EXPECT_EQ(table.price, total);
        rig.Settle();
        game::ScreenMachineGift* machine = GiftMachine(rig);
        ASSERT_NE(machine, nullptr);
        EXPECT_EQ(TableRig::TextOf(machine->textValue), "+$ " + MyUtil::FormatTextMoney(total));
        PresentGift(rig, *machine, c.receiver);
        rig.Settle();
        EXPECT_FALSE(BackVisible(rig));
        PlayerRef receiver = MyUtil::GetPlayerByColorEnum(c.receiver);
        // The receipt already shows the balance to come, while the player's money is still the old
        // amount.
        EXPECT_EQ(TableRig::TextOf(machine->textBalanceNewAmount), "$ " + MyUtil::FormatTextMoney(5000 + total));
        EXPECT_EQ(receiver->money, 5000);  // nothing moves before Done

        Node* paper = first->Find("CardMachine/CardMachineTop/Paper");
        ASSERT_NE(paper, nullptr);
        // The resting height is read before Done, as the check on the rise is relative to it.
        const float paperY = paper->position.y;
        Node* buttons = paper->Find("Buttons");
        ASSERT_NE(buttons, nullptr);
        TableRig::Press(*machine->buttonDone.Get());
        TableRig::Press(*machine->buttonDone.Get());
        // Together with the two presses this makes three requests to pay. The ledger must still
        // hold one gift record per player on top of the opening balance.
        machine->callbackDone(receiver);  // the table's callback once more
        EXPECT_EQ(table.step, 3);         // the paper rises first
        for (const auto& p : MyUtil::players) {
            const bool isReceiver = p->id == receiver->id;
            EXPECT_EQ(p->money, isReceiver ? 5000 + total : 5000 - c.gift) << p->name;
            ASSERT_EQ(MyUtil::transactions[p->id].size(), 2u) << p->name;
            EXPECT_EQ(LastRecord(p).transactionType, isReceiver ? TType::ReceiveGift : TType::PayGift);
            EXPECT_EQ(LastRecord(p).valuePrice, isReceiver ? total : c.gift);
        }
        std::int64_t sum = 0;
        for (const auto& p : MyUtil::players) sum += p->money;
        // Gifts only move money around: with three players and 2000, 9000 + 3000 + 3000 is again
        // 15000.
        EXPECT_EQ(sum, 5000 * c.players);
        ExpectSavedEqualsMemory(rig);

        rig.app.Seconds(1.5);
        const float m = game::ManagerScene::Instance->machineScale;
        // The rise is 960 divided by the machine scale, so a scale of 2 would give 480. Paper and
        // buttons belong to the step 3 screen, which is gone after the Settle below, so they are
        // read before it.
        EXPECT_NEAR(paper->position.y, paperY + 960.0f / m, 0.5f);
        EXPECT_NEAR(buttons->scale.x, 0.0f, 1e-3f);
        EXPECT_EQ(table.step, 1);
        EXPECT_FALSE(BackVisible(rig));
        rig.Settle();
        EXPECT_EQ(StripAt(rig), ManagerGame::POS_MAIN_1);
        EXPECT_FALSE(table.popupStep3);
        EXPECT_FALSE(table.popupStep2);
    }
}

TEST_P(SalaryGiftModes, GiftCancelAndBackChangeNothing) {
    TableRig rig(GetParam());
    ManagerGame& table = rig.Table();
    // 3000 each is enough for either gift value, so both choices in this test open a machine.
    Balances({3000, 3000, 3000});
    Start(rig);
    rig.PressMenu("ButtonGift");
    rig.Settle();
    TableRig::Press(*table.popupStep2->Find("Panel/Button1000"));
    rig.Settle();
    // Back from the machine: the choice again, and a new machine may open.
    rig.Press("CanvasPopup/Hud/ButtonBack");
    EXPECT_EQ(table.step, 2);
    rig.Settle();
    EXPECT_FALSE(table.popupStep3);
    TableRig::Press(*table.popupStep2->Find("Panel/Button2000"));
    rig.Settle();
    game::ScreenMachineGift* machine = GiftMachine(rig);
    ASSERT_NE(machine, nullptr);
    // 2000 from each of two givers. The 1000 chosen before going back must leave nothing behind in
    // the new amount.
    EXPECT_EQ(machine->amount, 4000);
    // Cancel is called through the machine's callback, without presenting a player first; the step
    // drops to 1 at once and the screen goes with the slide.
    machine->callbackCancel();
    EXPECT_EQ(table.step, 1);
    rig.Settle();
    EXPECT_FALSE(table.popupStep3);
    // Back from the choice.
    rig.PressMenu("ButtonGift");
    rig.Settle();
    rig.Press("CanvasPopup/Hud/ButtonBack");
    rig.Settle();
    EXPECT_EQ(table.step, 1);
    EXPECT_FALSE(table.popupStep2);
    // A gift value tapped on a choice sliding back to the menu opens nothing.
    rig.PressMenu("ButtonGift");
    rig.Settle();
    // The handle is taken before back is pressed, and no frame runs before the click, so the
    // choice still exists and can receive it.
    Handle<Node> choice = table.popupStep2;
    rig.Press("CanvasPopup/Hud/ButtonBack");
    choice->GetComponentInChildren<game::ScreenReceiveGifts>()->OnClick1000();
    EXPECT_EQ(table.step, 1);
    EXPECT_FALSE(table.popupStep3);
    rig.Settle();
    for (const auto& p : MyUtil::players) {
        EXPECT_EQ(p->money, 3000);
        EXPECT_EQ(MyUtil::transactions[p->id].size(), 1u);
    }
}

// ---- Reset of life ----

TEST_P(SalaryGiftModes, ResetOfLifeIsSavedAndSurvivesARestart) {
    TableRig rig(GetParam());
    ManagerGame& table = rig.Table();
    Start(rig);
    rig.PressMenu("ButtonResetLife");
    EXPECT_EQ(table.step, 2);
    rig.Settle();
    auto* machine = table.popupStep2->GetComponentInChildren<game::ScreenResetLifeMachine>();
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(TableRig::TextOf(machine->textMachineTitle), "VOLTAR PARA O INÍCIO");
    rig.PresentTo({machine->playerColorRed, machine->playerColorGreen, machine->playerColorBlue,
                   machine->playerColorPurple, machine->playerColorYellow, machine->playerColorGrey},
                  Colour::Blue);
    // Presenting a player is enough to open the question; this machine needs no Done.
    EXPECT_EQ(table.step, 3);
    rig.Settle();
    auto* question = table.popupStep3->GetComponentInChildren<game::ScreenResetLife>();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(TableRig::TextOf(question->textPlayerName), "Beto");
    EXPECT_EQ(TableRig::TextOf(question->textBalance), "$ 5.000");
    EXPECT_TRUE(question->step1->ActiveSelf());

    // Back returns to the machine, which reads again.
    rig.Press("CanvasPopup/Hud/ButtonBack");
    rig.Settle();
    EXPECT_EQ(table.step, 2);
    EXPECT_FALSE(table.popupStep3);
    // The machine pointer from before is used again, because the step 2 screen stays alive while
    // step 3 is open and when back returns to it.
    rig.PresentTo({machine->playerColorRed, machine->playerColorGreen, machine->playerColorBlue,
                   machine->playerColorPurple, machine->playerColorYellow, machine->playerColorGrey},
                  Colour::Blue);
    rig.Settle();
    // The first question went away with its popupStep3 screen, so the old pointer must not be used
    // and a new one is looked up.
    question = table.popupStep3->GetComponentInChildren<game::ScreenResetLife>();
    ASSERT_NE(question, nullptr);

    // The starting amount is asked from the storage manager, so the test does not depend on a
    // fixed figure.
    const std::int64_t initial = game::ManagerStorage::Instance->GetInitialMoney();
    question->OnClickYes();
    // A second Yes must not add another record; the saved list is expected to hold exactly one.
    question->OnClickYes();
    EXPECT_EQ(TableRig::TextOf(question->textBalance), "$ " + MyUtil::FormatTextMoney(initial));
    EXPECT_FALSE(question->step1->ActiveSelf());
    EXPECT_TRUE(question->step2->ActiveSelf());
    EXPECT_EQ(rig.beto->money, initial);

    // What a restart reads back.
    auto saved = game::ManagerStorage::ReadSaveFile(rig.SavePath());
    ASSERT_TRUE(saved) << saved.Error();
    const auto& model = saved.Value();
    EXPECT_EQ(model.players[1].money, initial);
    // The reset replaces Beto's history with a single InitialMoney record instead of adding to it.
    // Note that players is indexed by roster position, where Beto is 1, and transactions by his
    // id.
    ASSERT_EQ(model.transactions[rig.beto->id].size(), 1u);
    EXPECT_EQ(model.transactions[rig.beto->id][0].transactionType, static_cast<std::int32_t>(TType::InitialMoney));
    EXPECT_EQ(model.transactions[rig.beto->id][0].valuePrice, initial);
    EXPECT_EQ(model.players[0].money, 1000);

    // With step2 showing, No simply leaves for the menu; the balance already reset and saved is
    // not undone.
    question->OnClickNo();
    EXPECT_EQ(table.step, 1);
    rig.Settle();
    EXPECT_FALSE(table.popupStep2);
    EXPECT_FALSE(table.popupStep3);
    EXPECT_EQ(StripAt(rig), ManagerGame::POS_MAIN_1);
}

TEST(ResetLifeTest, NoLeavesTheBalanceAndTheFile) {
    TableRig rig(false);
    ManagerGame& table = rig.Table();
    Start(rig);
    // Saves once so that a file exists whose write time can be compared at the end.
    game::ManagerStorage::Instance->SaveGame();
    const auto before = std::filesystem::last_write_time(rig.SavePath());
    rig.PressMenu("ButtonResetLife");
    rig.Settle();
    auto* machine = table.popupStep2->GetComponentInChildren<game::ScreenResetLifeMachine>();
    machine->OnClickPointYellow();
    rig.Settle();
    auto* question = table.popupStep3->GetComponentInChildren<game::ScreenResetLife>();
    ASSERT_NE(question, nullptr);
    question->OnClickNo();
    // Yes follows No without a frame in between, so the question object still exists. It must
    // ignore the click, leaving Caio with 300, one record and an untouched file.
    question->OnClickYes();  // on a screen already leaving
    EXPECT_EQ(rig.caio->money, 300);
    EXPECT_EQ(MyUtil::transactions[rig.caio->id].size(), 1u);
    EXPECT_EQ(std::filesystem::last_write_time(rig.SavePath()), before);
    EXPECT_EQ(table.step, 1);
}

// The function turns the parameter into the test name suffix: true runs as Cards, false as
// Colours.
INSTANTIATE_TEST_SUITE_P(Modes, SalaryGiftModes, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Cards" : "Colours"; });

}  // namespace
