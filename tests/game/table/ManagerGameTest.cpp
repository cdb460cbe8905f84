/*
 * Plays whole table operations through a TableRig, pressing buttons, typing amounts and presenting
 * cards or colours, then checks the step number, the sliding strip, the players' balances, the
 * ledger and the save file. An operation runs from the menu (step 1) to the keypad (step 2), the
 * machine (step 3) and, for a transfer, the receiver's machine (step 4). The roster, ledger and
 * play mode are read from the shared MyUtil state, so each test builds its own rig before touching
 * them. Step numbers and balances change at the press itself, while slides and removals need
 * frames, so many checks come in pairs, before and after Settle.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/core/Ledger.h"
#include "game/popups/PopupHelpPayPlayer.h"
#include "game/storage/ManagerStorage.h"
#include "game/storage/SaveDataModel.h"
#include "tests/game/table/TableRig.h"

using namespace table_test;
using game::Transaction;
using TType = Transaction::TransactionType;
using Vector3 = engine::scene::Vector3;

namespace {

const std::string OPS = "Table/Strip/Menu/Operations/";

// Returns a copy of the strip's position, so a value taken earlier can be compared after the strip
// has moved.
Vector3 StripAt(TableRig& rig) { return rig.Table().tweenMain->GetNode().position; }

bool BackVisible(TableRig& rig) { return rig.Table().buttonBack->ActiveSelf(); }

// The saved file read back, compared with the match in memory: roster order, ids, balances and every
// ledger list by id.
void ExpectSavedEqualsMemory(TableRig& rig) {
    // An ASSERT that fails in this helper ends only the helper. The calling test goes on with its
    // next line, already marked as failed.
    auto saved = game::ManagerStorage::ReadSaveFile(rig.SavePath());
    ASSERT_TRUE(saved) << saved.Error();
    const game::SaveDataModel& model = saved.Value();
    // Equal sizes are asserted before the loop because both rosters are read with the same index.
    // Order matters too: a file holding the same players in another order fails.
    ASSERT_EQ(model.players.size(), MyUtil::players.size());
    for (std::size_t i = 0; i < model.players.size(); ++i) {
        EXPECT_EQ(model.players[i].id, MyUtil::players[i]->id);
        EXPECT_EQ(model.players[i].money, MyUtil::players[i]->money);
        EXPECT_EQ(model.players[i].name, MyUtil::players[i]->name);
    }
    // The outer index is the player's id, not his place in the roster, so this comparison does not
    // depend on how the roster is sorted.
    ASSERT_EQ(model.transactions.size(), MyUtil::transactions.size());
    for (std::size_t id = 0; id < model.transactions.size(); ++id) {
        ASSERT_EQ(model.transactions[id].size(), MyUtil::transactions[id].size()) << "list " << id;
        for (std::size_t k = 0; k < model.transactions[id].size(); ++k) {
            const auto& file = model.transactions[id][k];
            const auto& memory = MyUtil::transactions[id][k];
            // The file keeps the transaction type as a 32-bit number, so the enum in memory is
            // cast before comparing.
            EXPECT_EQ(file.transactionType, static_cast<std::int32_t>(memory.transactionType));
            EXPECT_EQ(file.valuePrice, memory.valuePrice);
            // The file has an optional where memory has a pointer, so only the presence of another
            // player is compared, not which player it is.
            EXPECT_EQ(file.playerDestiny.has_value(), memory.playerDestiny != nullptr);
        }
    }
    EXPECT_EQ(model.playWithCards, MyUtil::playWithCards);
}

// The player's id picks the list, and that list must not be empty, since back() has no last
// element to give then. The result refers to the live record, not to a copy.
const Transaction& LastRecord(const PlayerRef& player) { return MyUtil::transactions.at(player->id).back(); }

// Reads in binary mode so that no line ending is translated and two results can be compared byte
// for byte. A file that cannot be opened gives an empty string.
std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The parameter goes straight to the TableRig constructor: true plays with cards, false with
// colours. Every TEST_P below therefore runs once in each mode.
class TableModes : public ::testing::TestWithParam<bool> {};

// ---- The strip, the back button and the small buttons ----

TEST(ManagerGameTest, StripFollowsTheMarkersAndBackWalksOneStepAtATime) {
    TableRig rig(false);
    ManagerGame& table = rig.Table();
    EXPECT_EQ(ManagerGame::POS_MAIN_2, rig.Find("Table/MarkerStep2")->position);
    EXPECT_EQ(ManagerGame::POS_MAIN_4, (Vector3{-2160, 0, 0}));
    EXPECT_EQ(table.step, 1);
    EXPECT_FALSE(BackVisible(rig));
    ASSERT_NE(rig.Find("CanvasPopup/PopupStart"), nullptr);
    // The popup disappears only once a frame has run, so the frame has to come before the second
    // lookup.
    rig.Press("CanvasPopup/PopupStart/Panel/ButtonStart");
    rig.Frame();
    EXPECT_EQ(rig.Find("CanvasPopup/PopupStart"), nullptr);

    // Back on the menu (its button is hidden there) only sounds.
    rig.device.ClearCalls();
    table.OnClickBack();
    // The whole list is compared, so a second sound would fail as well. The recorded calls were
    // cleared first to keep the start button's press out of it.
    EXPECT_EQ(rig.Effects(), std::vector<std::string>{"Back"});
    EXPECT_EQ(table.step, 1);

    rig.PressMenu("ButtonPayBank");
    // Step, back button and CanUnexpected answer for the new step at once, while the strip reaches
    // its position only after Settle.
    EXPECT_EQ(table.step, 2);
    EXPECT_TRUE(BackVisible(rig));
    EXPECT_FALSE(table.CanUnexpected());
    rig.Settle();
    EXPECT_EQ(StripAt(rig), ManagerGame::POS_MAIN_2);
    rig.TypeAmount("700");
    // The machine already exists when the amount is confirmed, before the strip has moved. It is
    // held by a Handle, which turns false once the node is destroyed, so the checks further down
    // can ask whether it is still alive.
    Handle<Node> machine = table.popupStep3;
    rig.Settle();
    EXPECT_EQ(table.step, 3);
    EXPECT_EQ(StripAt(rig), ManagerGame::POS_MAIN_3);
    EXPECT_EQ(machine->position, ManagerGame::POS_POPUP_STEP_3);

    // Back from the machine: the keypad again; the machine goes only when the strip has arrived.
    rig.Press("CanvasPopup/Hud/ButtonBack");
    EXPECT_EQ(table.step, 2);
    EXPECT_TRUE(BackVisible(rig));
    // Thirty frames fall within the slide: the step is already 2, but the machine must stay
    // visible until the strip stops.
    rig.Frames(30);
    EXPECT_TRUE(machine);
    rig.Settle();
    EXPECT_FALSE(machine);
    // The table's own handle must be empty too, not just the copy held by the test.
    EXPECT_FALSE(table.popupStep3);
    EXPECT_EQ(StripAt(rig), ManagerGame::POS_MAIN_2);

    Handle<Node> keypad = table.popupStep2;
    rig.Press("CanvasPopup/Hud/ButtonBack");
    EXPECT_EQ(table.step, 1);
    EXPECT_FALSE(BackVisible(rig));
    rig.Settle();
    EXPECT_FALSE(keypad);
    EXPECT_EQ(StripAt(rig), ManagerGame::POS_MAIN_1);
    EXPECT_TRUE(table.CanUnexpected());
    // Walking in and out without presenting a colour costs nothing: the 700 typed above was never
    // taken from Ana's 1000.
    EXPECT_EQ(rig.ana->money, 1000);
}

TEST(ManagerGameTest, ImpossibleStepsRaiseTheirErrors) {
    TableRig rig(false);
    ManagerGame& table = rig.Table();
    // Steps run from 1 to 4, so these are the values just below and just above the range, and a
    // negative one.
    for (int bad : {0, 5, -1}) {
        try {
            table.ClearStep(bad);
            // Reached only if ClearStep returns normally. An exception of another type is not
            // caught here and fails the test by itself.
            ADD_FAILURE() << bad;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "!!! ERRO !!! ManagerGame - Step inexistente: " + std::to_string(bad));
        }
    }
    // The step is set by hand because no button leads to 7. The message for Back carries no
    // number, unlike the one from ClearStep.
    table.step = 7;
    try {
        table.OnClickBack();
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "!!! ERRO !!! ManagerGame - Passo inesperado");
    }
}

// Settings at every step of a transfer leave the strip and the screens as they are.
TEST(ManagerGameTest, SettingsAtEveryStepLeaveTheStripUntouched) {
    TableRig rig(false);
    ManagerGame& table = rig.Table();
    rig.Press("CanvasPopup/PopupStart/Panel/ButtonStart");
    // Takes the step, strip position and screen ids, opens the settings, and compares them all
    // again. The strip must be at rest when this is called, or its own slide would make the
    // positions differ.
    auto openAndCloseSettings = [&rig, &table] {
        const int step = table.step;
        const Vector3 strip = StripAt(rig);
        // Ids are compared so that a screen replaced by a new one of the same kind is noticed.
        // Screens that are not open at this step are included and must stay that way.
        const auto screens = std::vector<engine::scene::ObjectId>{table.popupStep2.Id(), table.popupStep3.Id(),
                                                                  table.popupStep4.Id()};
        rig.Press("CanvasPopup/Hud/ButtonSettings");
        rig.Frames(3);
        Node* settings = rig.Find("CanvasPopup/PopupSettings");
        // Without a settings template no popup can be demanded, but the checks on step, strip and
        // screens still apply.
        if (game::ManagerPopup::Instance->templatePopupSettings) {
            EXPECT_NE(settings, nullptr);
        }
        EXPECT_EQ(table.step, step);
        EXPECT_EQ(StripAt(rig), strip);
        EXPECT_EQ(table.popupStep2.Id(), screens[0]);
        EXPECT_EQ(table.popupStep3.Id(), screens[1]);
        EXPECT_EQ(table.popupStep4.Id(), screens[2]);
        // Closed here, with a frame to let it go, so that the next call starts without a settings
        // popup on the canvas.
        if (settings) settings->Destroy();
        rig.Frame();
    };
    openAndCloseSettings();
    rig.PressMenu("ButtonPayPlayer");
    rig.Settle();
    openAndCloseSettings();
    rig.TypeAmount("100");
    rig.Settle();
    // The help popup of the transfer is removed first, so that the settings are tried on the bare
    // step 3. The same is done at step 4.
    if (Node* help = rig.HelpPopup()) help->Destroy();
    rig.Frame();
    openAndCloseSettings();
    // Red is Ana, whose 1000 covers the 100, so the table moves on to step 4.
    rig.Present(*rig.Machine(3), Colour::Red);
    rig.Settle();
    ASSERT_EQ(table.step, 4);
    if (Node* help = rig.HelpPopup()) help->Destroy();
    rig.Frame();
    openAndCloseSettings();
}

TEST(ManagerGameTest, RankingReordersTheRosterWhileTheLedgerStaysById) {
    TableRig rig(false);
    ManagerGame& table = rig.Table();
    rig.Press("CanvasPopup/PopupStart/Panel/ButtonStart");
    rig.Press("Table/Strip/Menu/Footer/ButtonRanking");
    ASSERT_TRUE(table.popupInstantiate) << "no ranking template";
    // An open ranking popup blocks CanUnexpected even though the table is still on the menu; it is
    // allowed again once the popup is destroyed.
    EXPECT_FALSE(table.CanUnexpected());
    rig.Frames(2);
    std::vector<std::string> order;
    for (auto& p : MyUtil::players) order.push_back(p->name);
    // Sorted by balance, highest first: Beto 5000, Ana 1000, Caio 300.
    EXPECT_EQ(order, (std::vector<std::string>{"Beto", "Ana", "Caio"}));
    // Beto is now first in the roster, yet his records are still found under his id. Were the
    // ledger indexed by roster position, this would read another player's list.
    EXPECT_EQ(MyUtil::transactions[rig.beto->id].back().transactionType, TType::ReceiveBank);
    table.popupInstantiate->Destroy();
    rig.Frame();
    EXPECT_TRUE(table.CanUnexpected());

    // A payment after the ranking still lands in the payer's own list.
    rig.PressMenu("ButtonPayBank");
    rig.Settle();
    rig.TypeAmount("50");
    rig.Settle();
    rig.Present(*rig.Machine(3), Colour::Red);
    rig.Settle();
    TableRig::PressDone(*rig.Machine(3));
    EXPECT_EQ(LastRecord(rig.ana).transactionType, TType::PayBank);
    // Two records: the initial money and this payment.
    EXPECT_EQ(MyUtil::transactions[rig.ana->id].size(), 2u);
    // The roster is compared in order, so this also shows that the ranking's new order reached the
    // file.
    ExpectSavedEqualsMemory(rig);
}

TEST(ManagerGameTest, MiniGameHidesTheListedParts) {
    TableRig rig(false);
    ManagerGame& table = rig.Table();
    // An empty list would let both loops below pass without checking anything.
    ASSERT_FALSE(table.desativeOnMiniGame.empty());
    // The argument says whether the parts are shown: false hides them, true brings them back.
    table.OnMiniGame(false);
    for (auto& part : table.desativeOnMiniGame) EXPECT_FALSE(part->ActiveSelf()) << part->name;
    table.OnMiniGame(true);
    for (auto& part : table.desativeOnMiniGame) EXPECT_TRUE(part->ActiveSelf()) << part->name;
}

// ---- Pay the bank, receive from the bank ----

struct BankCase {
    const char* name;
    const char* button;
    // Kept as text because it is typed on the keypad; the test turns it into a number only to
    // compare it with the record.
    const char* amount;
    std::int64_t after;  // Ana's balance at the end
    bool refused;        // the refusal receipt, left with Cancel
    // Read only when the operation is accepted. In the refused row the value is a filler that
    // nothing compares.
    TType recorded;
};

TEST_P(TableModes, BankOperations) {
    // Ana starts each row with 1000. Paying 1000 leaves 0 and is allowed, while 1001 is refused
    // and leaves 1000. Paying 0 is accepted and still recorded, and receiving 2500 gives 3500.
    const BankCase cases[] = {
        {"pay the exact balance", "ButtonPayBank", "1000", 0, false, TType::PayBank},
        {"pay one unit more", "ButtonPayBank", "1001", 1000, true, TType::InitialMoney},
        {"pay nothing", "ButtonPayBank", "0", 1000, false, TType::PayBank},
        {"receive", "ButtonReceiveBank", "2500", 3500, false, TType::ReceiveBank},
    };
    for (const BankCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig for each row restores Ana's 1000, so no row depends on the one before it.
        TableRig rig(GetParam());
        ManagerGame& table = rig.Table();
        rig.Press("CanvasPopup/PopupStart/Panel/ButtonStart");
        // Saving here gives the refused row a file and a write time to compare with, and makes the
        // file match memory before the operation starts.
        game::ManagerStorage::Instance->SaveGame();
        const auto fileBefore = std::filesystem::last_write_time(rig.SavePath());
        const std::size_t recordsBefore = MyUtil::transactions[rig.ana->id].size();

        rig.PressMenu(c.button);
        rig.Settle();
        rig.TypeAmount(c.amount);
        rig.Settle();
        game::ScreenMachine* machine = rig.Machine(3);
        ASSERT_NE(machine, nullptr);
        rig.device.ClearCalls();
        rig.Present(*machine, Colour::Red);
        rig.Settle();
        // Once a receipt has printed, back is gone, for a refusal as well as for a completed
        // operation.
        EXPECT_FALSE(BackVisible(rig));
        EXPECT_EQ(machine->paperNoMoney->ActiveSelf(), c.refused);
        if (c.refused) {
            EXPECT_NE(TableRig::TextOf(machine->textNoMoney).find("Ana, seu saldo é insuficiente"), std::string::npos);
            TableRig::PressCancel(*machine);
        } else {
            TableRig::PressDone(*machine);
        }
        // Done or Cancel puts the table on step 1 and settles the balance at once; the keypad and
        // the machine are gone only after the strip has slid back.
        EXPECT_EQ(table.step, 1);
        EXPECT_EQ(rig.ana->money, c.after);
        rig.Settle();
        EXPECT_FALSE(table.popupStep2);
        EXPECT_FALSE(table.popupStep3);
        EXPECT_EQ(StripAt(rig), ManagerGame::POS_MAIN_1);
        if (c.refused) {
            // A refusal leaves no trace: no record is added and the file is not written again, not
            // even with the same content.
            EXPECT_EQ(MyUtil::transactions[rig.ana->id].size(), recordsBefore);
            EXPECT_EQ(std::filesystem::last_write_time(rig.SavePath()), fileBefore);
        } else {
            ASSERT_EQ(MyUtil::transactions[rig.ana->id].size(), recordsBefore + 1);
            EXPECT_EQ(LastRecord(rig.ana).transactionType, c.recorded);
            EXPECT_EQ(LastRecord(rig.ana).valuePrice, std::stoll(c.amount));
            // The bank is not a player, so its operations carry no other player.
            EXPECT_EQ(LastRecord(rig.ana).playerDestiny, nullptr);
        }
        // Holds for the refused row too, because the file saved before the operation still matches
        // the unchanged memory.
        ExpectSavedEqualsMemory(rig);
        EXPECT_FALSE(table.isPayingPlayer);
    }
}

// ---- Pay a player ----

struct TransferCase {
    const char* name;
    const char* amount;
    // Each entry before the last must be a player who cannot afford the amount. The loop
    // recognises the paying one by comparing with back(), so a refused colour must not equal the
    // last.
    std::vector<Colour> payerTries;  // the last one pays
    Colour receiver;
    std::int64_t ana, beto, caio;  // balances at the end
};

TEST_P(TableModes, PayAPlayer) {
    // Ana's 1000 does not cover 1500, so Beto pays: 5000 - 1500 = 3500 and Caio gets 300 + 1500 =
    // 1800. In the second row 1000 - 700 = 300 and 300 + 700 = 1000. In the last row Caio pays
    // nothing to Ana, and the transfer must still complete.
    const TransferCase cases[] = {
        {"1500 refused to Ana, paid by Beto", "1500", {Colour::Red, Colour::Blue}, Colour::Yellow, 1000, 3500, 1800},
        {"700 from Ana to Caio", "700", {Colour::Red}, Colour::Yellow, 300, 5000, 1000},
        {"nothing", "0", {Colour::Yellow}, Colour::Red, 1000, 5000, 300},
    };
    for (const TransferCase& c : cases) {
        SCOPED_TRACE(c.name);
        TableRig rig(GetParam());
        ManagerGame& table = rig.Table();
        const bool cards = MyUtil::playWithCards;
        rig.Press("CanvasPopup/PopupStart/Panel/ButtonStart");
        // The sum is 6300 at the start; a transfer only moves money between players, so it must be
        // the same at the end.
        const std::int64_t total = rig.ana->money + rig.beto->money + rig.caio->money;

        rig.PressMenu("ButtonPayPlayer");
        rig.Settle();
        rig.TypeAmount(c.amount);
        // One frame is enough for the help popup to appear; the slide is left unfinished until the
        // texts have been checked.
        rig.Frame();
        EXPECT_TRUE(table.isPayingPlayer);
        EXPECT_EQ(table.step, 3);
        const std::string money = MyUtil::FormatTextMoney(std::stoll(c.amount));
        Node* help = rig.HelpPopup();
        ASSERT_NE(help, nullptr);
        auto* popup = help->GetComponentInChildren<game::PopupHelpPayPlayer>();
        EXPECT_EQ(TableRig::TextOf(popup->textTitle), "PASSO NÚMERO 1");
        EXPECT_EQ(TableRig::TextOf(popup->textMessage),
                  (cards ? "Encoste na máquina o cartão do jogador que irá pagar $ "
                         : "Escolha a cor do jogador que irá pagar $ ") +
                      money);
        rig.Settle();
        game::ScreenMachine* payerMachine = rig.Machine(3);
        ASSERT_NE(payerMachine, nullptr);
        if (cards) {
            // A card laid before the help is closed is not read.
            rig.Present(*payerMachine, c.payerTries.back());
            // The card belongs to the player who can pay, so had it been read, the table would now
            // be on step 4.
            EXPECT_EQ(table.step, 3);
        }
        // Closing the help is what lets the card reader start, so this has to come before the
        // payers are tried.
        popup->OnClickClose();
        rig.Frames(3);

        for (Colour payer : c.payerTries) {
            rig.Present(*payerMachine, payer);
            // A payer without enough money gets a message on the same machine instead of a refusal
            // receipt, and the next player may try there.
            if (payer != c.payerTries.back()) {
                EXPECT_EQ(table.step, 3);
                EXPECT_EQ(TableRig::TextOf(payerMachine->textMessageMachine2a), "Saldo insuficiente");
                rig.Frames(70);  // the reader takes a new card after a second
            }
        }
        // Checked without a frame in between: the accepted payer moves the table on at once. It is
        // an ASSERT because the rest needs the receiver's machine.
        ASSERT_EQ(table.step, 4);
        EXPECT_TRUE(BackVisible(rig)) << "until the receiver is identified, back returns the payer's money";
        rig.Frame();
        help = rig.HelpPopup();
        ASSERT_NE(help, nullptr);
        popup = help->GetComponentInChildren<game::PopupHelpPayPlayer>();
        EXPECT_EQ(TableRig::TextOf(popup->textTitle), "PASSO NÚMERO 2");
        EXPECT_EQ(TableRig::TextOf(popup->textMessage),
                  (cards ? "Agora encoste na máquina o cartão do jogador que irá receber $ "
                         : "Agora escolha a cor do jogador que irá receber $ ") +
                      money);
        popup->OnClickClose();
        rig.Settle();
        game::ScreenMachine* receiverMachine = rig.Machine(4);
        ASSERT_NE(receiverMachine, nullptr);
        // Nobody pays himself: the payer's colour is not offered, his card is turned away.
        const PlayerRef paying = MyUtil::GetPlayerByColorEnum(c.payerTries.back());
        if (cards) {
            rig.Present(*receiverMachine, paying->pinColorEnum);
            // The payer's own card prints nothing and leaves the reading screen open, so another
            // card can follow.
            EXPECT_FALSE(receiverMachine->HasPrinted());
            EXPECT_TRUE(receiverMachine->stepMachine2->ActiveSelf());
            EXPECT_EQ(TableRig::TextOf(receiverMachine->textMessageMachine2a),
                      paying->name + " já pagou e não pode receber.");
            EXPECT_EQ(TableRig::TextOf(receiverMachine->textMessageMachine2b), "Encoste o cartão de quem vai receber.");
            rig.Frames(70);
        } else {
            // Indexed below by the numeric value of the colour, so the order here must be that of
            // the Colour enum.
            const Handle<Node> buttons[] = {receiverMachine->playerColorRed,    receiverMachine->playerColorGreen,
                                            receiverMachine->playerColorBlue,   receiverMachine->playerColorPurple,
                                            receiverMachine->playerColorYellow, receiverMachine->playerColorGrey};
            EXPECT_FALSE(buttons[static_cast<int>(paying->pinColorEnum)]->ActiveSelf());
        }
        rig.Present(*receiverMachine, c.receiver);
        rig.Settle();
        // Transfer mode ends when the receiver's receipt prints, before Done is pressed.
        EXPECT_FALSE(table.isPayingPlayer);
        EXPECT_TRUE(receiverMachine->paperPayPlayer->ActiveSelf());
        TableRig::PressDone(*receiverMachine);
        EXPECT_EQ(table.step, 1);
        rig.Settle();
        EXPECT_EQ(StripAt(rig), ManagerGame::POS_MAIN_1);
        EXPECT_FALSE(table.popupStep3);
        EXPECT_FALSE(table.popupStep4);

        EXPECT_EQ(rig.ana->money, c.ana);
        EXPECT_EQ(rig.beto->money, c.beto);
        EXPECT_EQ(rig.caio->money, c.caio);
        // Guards against money created or lost, whichever players took part.
        EXPECT_EQ(rig.ana->money + rig.beto->money + rig.caio->money, total);
        const PlayerRef payer = MyUtil::GetPlayerByColorEnum(c.payerTries.back());
        const PlayerRef receiver = MyUtil::GetPlayerByColorEnum(c.receiver);
        const auto& payerList = MyUtil::transactions[payer->id];
        const auto& receiverList = MyUtil::transactions[receiver->id];
        const Transaction& paid = payerList.back();
        EXPECT_EQ(paid.transactionType, TType::PayPlayer);
        // Each record names the other side. In the payer's list playerDestiny is the receiver; in
        // the receiver's list it is the payer, so there it points to where the money came from.
        EXPECT_EQ(paid.playerDestiny->name, receiver->name);
        EXPECT_EQ(receiverList.back().transactionType, TType::ReceivePlayer);
        EXPECT_EQ(receiverList.back().playerDestiny->name, payer->name);
        EXPECT_EQ(receiverList.back().valuePrice, std::stoll(c.amount));
        ExpectSavedEqualsMemory(rig);
    }
}

// A transfer left with the back button before the payer paid: transfer mode ends with it, and the
// next deposit is an ordinary one.
TEST_P(TableModes, AbandonedTransferLeavesLaterOperationsNormal) {
    // One step back leaves the table on the keypad, two bring it to the menu. The deposit must
    // come out the same from either.
    for (int backSteps : {1, 2}) {
        SCOPED_TRACE(backSteps);
        TableRig rig(GetParam());
        ManagerGame& table = rig.Table();
        rig.Press("CanvasPopup/PopupStart/Panel/ButtonStart");
        rig.PressMenu("ButtonPayPlayer");
        rig.Settle();
        rig.TypeAmount("400");
        if (Node* help = rig.HelpPopup()) help->Destroy();  // as the back key does
        rig.Settle();
        for (int i = 0; i < backSteps; ++i) {
            rig.Press("CanvasPopup/Hud/ButtonBack");
            rig.Settle();
        }
        // Must be off after a single step back already, or the deposit below would be handled as
        // the first half of a transfer.
        EXPECT_FALSE(table.isPayingPlayer);
        EXPECT_EQ(rig.ana->money, 1000);

        rig.PressMenu("ButtonReceiveBank");
        rig.Settle();
        rig.TypeAmount("250");
        rig.Settle();
        game::ScreenMachine* machine = rig.Machine(3);
        rig.Present(*machine, Colour::Red);
        rig.Settle();
        EXPECT_TRUE(machine->paperOk->ActiveSelf());
        // The deposit must show the ordinary receipt and not the transfer's, which is where a
        // leftover transfer mode would show.
        EXPECT_FALSE(machine->paperPayPlayer->ActiveSelf());
        // 1000 + 250, written with a dot between the thousands.
        EXPECT_EQ(TableRig::TextOf(machine->textBalanceNewAmount), "$ 1.250");
        TableRig::PressDone(*machine);
        EXPECT_EQ(rig.ana->money, 1250);
        EXPECT_EQ(LastRecord(rig.ana).transactionType, TType::ReceiveBank);
        // The initial money and the deposit; the abandoned 400 left no record.
        EXPECT_EQ(MyUtil::transactions[rig.ana->id].size(), 2u);
        ExpectSavedEqualsMemory(rig);
    }
}

// Back on the receiver's machine after the payer has paid: the payer gets his money back, nothing is
// recorded or saved, and the payer's machine waits again for whoever pays now; a receipt already printed
// has no way back.
TEST_P(TableModes, BackAfterThePayerPaidCancelsTheTransfer) {
    TableRig rig(GetParam());
    ManagerGame& table = rig.Table();
    rig.Press("CanvasPopup/PopupStart/Panel/ButtonStart");
    game::ManagerStorage::Instance->SaveGame();
    // The content is kept rather than the write time, to show that the file is the same byte for
    // byte after the cancelled payment.
    const std::string fileBefore = FileBytes(rig.SavePath());
    rig.PressMenu("ButtonPayPlayer");
    rig.Settle();
    rig.TypeAmount("1500");
    rig.Frame();
    rig.HelpPopup()->GetComponentInChildren<game::PopupHelpPayPlayer>()->OnClickClose();
    rig.Settle();
    rig.Present(*rig.Machine(3), Colour::Blue);
    ASSERT_EQ(table.step, 4);
    // The 1500 leaves Beto as soon as he is identified, 5000 - 1500, although no receiver is known
    // yet. Until then neither the ledger nor the file shows it, which is why back has to return
    // it.
    EXPECT_EQ(rig.beto->money, 3500);
    rig.Frame();
    rig.HelpPopup()->GetComponentInChildren<game::PopupHelpPayPlayer>()->OnClickClose();
    rig.Settle();
    // A Handle, because back destroys this machine and the test asks afterwards whether it is
    // gone.
    Handle<game::ScreenMachine> receiver(rig.Machine(4));
    ASSERT_TRUE(BackVisible(rig));

    rig.Press("CanvasPopup/Hud/ButtonBack");
    // The refund comes with the press, without waiting for the slide.
    EXPECT_EQ(rig.beto->money, 5000);
    EXPECT_EQ(table.step, 3);
    // Only the payment is undone: the table is still in a transfer, waiting for a payer.
    EXPECT_TRUE(table.isPayingPlayer);
    rig.Present(*receiver.Get(), Colour::Yellow);  // the receiver's machine, sliding away, takes nobody
    rig.Settle();
    EXPECT_FALSE(receiver);
    EXPECT_EQ(rig.caio->money, 300);
    EXPECT_EQ(FileBytes(rig.SavePath()), fileBefore);
    // Still the two records Beto had before the transfer; the payment and its refund add none.
    EXPECT_EQ(MyUtil::transactions[rig.beto->id].size(), 2u);
    EXPECT_EQ(TableRig::TextOf(rig.HelpPopup()->GetComponentInChildren<game::PopupHelpPayPlayer>()->textTitle),
              "PASSO NÚMERO 1");
    // The first step's help has opened again and must be closed again before the machine is used.
    rig.HelpPopup()->GetComponentInChildren<game::PopupHelpPayPlayer>()->OnClickClose();
    rig.Settle();

    // Beto pays again; once Caio's receipt has printed, back is gone and Done completes it.
    rig.Present(*rig.Machine(3), Colour::Blue);
    ASSERT_EQ(table.step, 4);
    rig.Frame();
    rig.HelpPopup()->GetComponentInChildren<game::PopupHelpPayPlayer>()->OnClickClose();
    rig.Settle();
    rig.Present(*rig.Machine(4), Colour::Yellow);
    EXPECT_FALSE(BackVisible(rig));
    rig.Settle();
    TableRig::PressDone(*rig.Machine(4));
    // 5000 - 1500 taken once, even though Beto paid twice with a refund in between.
    EXPECT_EQ(rig.beto->money, 3500);
    EXPECT_EQ(rig.caio->money, 1800);
    EXPECT_EQ(LastRecord(rig.beto).transactionType, TType::PayPlayer);
    ExpectSavedEqualsMemory(rig);
}

// With "Não mostrar de novo" stored, a transfer opens no help popup and, with cards, the machines read
// at once; their help button still shows the step's popup.
TEST_P(TableModes, HiddenHelpOpensNoPopupAndTheHelpButtonShowsIt) {
    TableRig rig(GetParam());
    ManagerGame& table = rig.Table();
    rig.Press("CanvasPopup/PopupStart/Panel/ButtonStart");
    game::ManagerStorage::Instance->SetHidePayPlayerHelp(true);
    rig.PressMenu("ButtonPayPlayer");
    rig.Settle();
    rig.TypeAmount("100");
    rig.Settle();
    EXPECT_EQ(rig.HelpPopup(), nullptr);
    game::ScreenMachine* payer = rig.Machine(3);
    ASSERT_TRUE(payer->buttonHelp->ActiveSelf());
    rig.Press(*payer->buttonHelp.Get());
    rig.Frame();
    ASSERT_NE(rig.HelpPopup(), nullptr);
    auto* popup = rig.HelpPopup()->GetComponentInChildren<game::PopupHelpPayPlayer>();
    EXPECT_EQ(TableRig::TextOf(popup->textTitle), "PASSO NÚMERO 1");
    // The popup opened by hand shows the stored choice, so closing it does not bring the automatic
    // help back, as the second step confirms.
    EXPECT_TRUE(popup->toggleHide->isOn);
    popup->OnClickClose();
    rig.Settle();
    rig.Present(*payer, Colour::Red);
    EXPECT_EQ(table.step, 4);
    rig.Settle();
    EXPECT_EQ(rig.HelpPopup(), nullptr);
    rig.Present(*rig.Machine(4), Colour::Yellow);
    // No help stands in the way on the second machine either, so the receiver is taken on the
    // first try.
    EXPECT_TRUE(rig.Machine(4)->HasPrinted());
}

// A help popup closed by the back key (destroyed, its callback not run) still lets the machine read.
TEST(ManagerGameTest, HelpClosedByTheBackKeyStillArmsTheReader) {
    // Played with cards, since what is tested is the card reader being armed.
    TableRig rig(true);
    ManagerGame& table = rig.Table();
    rig.Press("CanvasPopup/PopupStart/Panel/ButtonStart");
    rig.PressMenu("ButtonPayPlayer");
    rig.Settle();
    rig.TypeAmount("100");
    rig.Frame();
    ASSERT_NE(rig.HelpPopup(), nullptr);
    rig.HelpPopup()->Destroy();
    rig.Settle();
    rig.Present(*rig.Machine(3), Colour::Blue);
    EXPECT_EQ(table.step, 4);
    // 5000 - 100: the card was read although the popup's own close button was never used.
    EXPECT_EQ(rig.beto->money, 4900);
}

// Callbacks that come after their screen has moved on change nothing: a second OK on the keypad, a
// second Done, a machine's call while the strip goes back.
TEST_P(TableModes, LateCallbacksMoveMoneyOnce) {
    TableRig rig(GetParam());
    ManagerGame& table = rig.Table();
    rig.Press("CanvasPopup/PopupStart/Panel/ButtonStart");
    rig.PressMenu("ButtonPayBank");
    rig.Settle();
    rig.TypeAmount("300");
    Handle<Node> first = table.popupStep3;
    rig.Keypad()->OnClickOk();  // a fast second tap while the strip moves on
    // The same handle means that the second OK did not build a second machine in place of the
    // first.
    EXPECT_EQ(table.popupStep3, first);
    rig.Settle();
    game::ScreenMachine* machine = rig.Machine(3);
    rig.Present(*machine, Colour::Red);
    rig.Settle();
    // Copied out of the machine, so that it can be called after Done has been pressed.
    auto done = machine->callbackDone;
    TableRig::PressDone(*machine);
    TableRig::PressDone(*machine);
    done(rig.ana);  // the table's callback once more, after it has gone back to the menu
    // 1000 - 300 taken once, in spite of two Done presses and one more direct call.
    EXPECT_EQ(rig.ana->money, 700);
    EXPECT_EQ(MyUtil::transactions[rig.ana->id].size(), 2u);

    // Back during the slide to the machine, then the machine calls: nothing is recorded.
    rig.Settle();
    rig.PressMenu("ButtonReceiveBank");
    rig.Settle();
    rig.TypeAmount("50");
    // Twenty frames leave the strip still sliding towards the machine, so back is pressed in the
    // middle of the move.
    rig.Frames(20);
    machine = rig.Machine(3);
    auto lateDone = machine->callbackDone;
    rig.Press("CanvasPopup/Hud/ButtonBack");
    lateDone(rig.ana);
    EXPECT_EQ(table.step, 2);
    EXPECT_EQ(MyUtil::transactions[rig.ana->id].size(), 2u);
    rig.Settle();
    EXPECT_FALSE(table.popupStep3);
    // Still 700 and not 750: the late call must not carry out the deposit.
    EXPECT_EQ(rig.ana->money, 700);

    // A colour presented to a machine that back is taking away: nothing prints, the keypad keeps its
    // back button. Likewise on a transfer's payer machine.
    for (const char* button : {"ButtonPayBank", "ButtonPayPlayer"}) {
        SCOPED_TRACE(button);
        // Each round begins with the keypad open, left there by the step before, so this first
        // returns to the menu. The round ends on the keypad again, ready for the next.
        rig.Press("CanvasPopup/Hud/ButtonBack");
        rig.Settle();
        rig.PressMenu(button);
        rig.Settle();
        rig.TypeAmount("40");
        // Only the transfer opens a help popup; paying the bank has none to close.
        if (Node* help = rig.HelpPopup()) help->GetComponentInChildren<game::PopupHelpPayPlayer>()->OnClickClose();
        rig.Settle();
        machine = rig.Machine(3);
        rig.Press("CanvasPopup/Hud/ButtonBack");
        // A single frame, so the machine still exists and is on its way out when the colour is
        // presented.
        rig.Frame();
        rig.device.ClearCalls();
        rig.Present(*machine, Colour::Red);
        EXPECT_FALSE(machine->HasPrinted());
        EXPECT_TRUE(rig.Effects().empty());
        EXPECT_EQ(table.step, 2);
        EXPECT_TRUE(BackVisible(rig));
        rig.Settle();
        // Neither the payment nor the transfer took the 40, which would have left 660.
        EXPECT_EQ(rig.ana->money, 700);
        EXPECT_EQ(MyUtil::transactions[rig.ana->id].size(), 2u);
    }
}

// The statement after a transfer: each player identified on the balance machine sees his side of it;
// back returns to the machine with its reader armed again at once.
TEST_P(TableModes, StatementAfterATransfer) {
    TableRig rig(GetParam());
    ManagerGame& table = rig.Table();
    rig.Press("CanvasPopup/PopupStart/Panel/ButtonStart");
    rig.PressMenu("ButtonPayPlayer");
    rig.Settle();
    rig.TypeAmount("1500");
    rig.HelpPopup()->GetComponentInChildren<game::PopupHelpPayPlayer>()->OnClickClose();
    rig.Settle();
    rig.Present(*rig.Machine(3), Colour::Blue);
    rig.HelpPopup()->GetComponentInChildren<game::PopupHelpPayPlayer>()->OnClickClose();
    rig.Settle();
    rig.Present(*rig.Machine(4), Colour::Yellow);
    rig.Settle();
    TableRig::PressDone(*rig.Machine(4));
    rig.Settle();

    // The balance operation has no keypad: its step 2 is the machine that identifies the player,
    // and step 3 is his statement.
    rig.PressMenu("ButtonBalance");
    EXPECT_EQ(table.step, 2);
    Node* balanceScreen = table.popupStep2.Get();
    ASSERT_NE(balanceScreen, nullptr);
    EXPECT_EQ(balanceScreen->Parent(), game::ManagerPopup::Instance->GetMainCanvasMachine());
    EXPECT_EQ(balanceScreen->position, ManagerGame::POS_POPUP_STEP_2);
    rig.Settle();
    // Here the canvas that holds the machine takes the step's position, so that canvas is checked
    // instead of the strip.
    EXPECT_EQ(game::ManagerPopup::Instance->GetMainCanvasMachine()->position, ManagerGame::POS_MAIN_2);
    auto* balance = balanceScreen->GetComponentInChildren<game::ScreenBalanceMachine>();
    ASSERT_NE(balance, nullptr);

    struct Row {
        Colour colour;
        const char* name;
        const char* label;
        const char* value;
    };
    // The same 1500 seen from both sides: a payment with a minus for Beto, a deposit with a plus
    // for Caio. Both are read in one visit to the machine, so the second also shows that it works
    // again after back.
    for (const Row& row : {Row{Colour::Blue, "Beto", "Pagamento para Caio", "-1.500"},
                           Row{Colour::Yellow, "Caio", "Depósito de Beto", "+1.500"}}) {
        SCOPED_TRACE(row.name);
        rig.Present(*balance, row.colour);
        EXPECT_EQ(table.step, 3);
        EXPECT_TRUE(BackVisible(rig));
        rig.Settle();
        Node* statementScreen = table.popupStep3.Get();
        ASSERT_NE(statementScreen, nullptr);
        auto* statement = statementScreen->GetComponentInChildren<game::ScreenBalance>();
        ASSERT_NE(statement, nullptr);
        EXPECT_EQ(TableRig::TextOf(statement->textPlayerName1), row.name);
        const auto rows = game::Ledger::Statement(*MyUtil::GetPlayerByColorEnum(row.colour));
        // The transfer is the newest record, so it is the last row, and its index is used for the
        // label and value fields. Both players have records, so the subtraction does not start
        // from zero.
        const std::size_t last = rows.size() - 1;
        EXPECT_EQ(TableRig::TextOf(statement->transactionOperations[last]), row.label);
        EXPECT_EQ(TableRig::TextOf(statement->transactionValues[last]), row.value);

        Handle<Node> leaving = table.popupStep3;
        rig.Press("CanvasPopup/Hud/ButtonBack");
        EXPECT_EQ(table.step, 2);
        if (MyUtil::playWithCards) {
            // Checked before any frame runs: the reader must be armed by the press on back and not
            // by the end of the slide.
            EXPECT_TRUE(balance->cardPosition->isEnableCardReader);
        }
        rig.Frames(30);
        // The statement must stay in place while it slides away and is removed only on arrival,
        // like the screens on the strip.
        EXPECT_TRUE(leaving);
        rig.Settle();
        EXPECT_FALSE(leaving);
    }
    rig.Press("CanvasPopup/Hud/ButtonBack");
    rig.Settle();
    EXPECT_EQ(table.step, 1);
    EXPECT_FALSE(table.popupStep2);
    EXPECT_EQ(game::ManagerPopup::Instance->GetMainCanvasMachine()->position, ManagerGame::POS_MAIN_1);
}

// The generator gives each run a readable ending, such as Modes/TableModes.PayAPlayer/Cards. These
// names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Modes, TableModes, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Cards" : "Colours"; });

}  // namespace
