/*
 * Moves money in a small match and checks that the journal describes each movement, undoes it and
 * finds its way back into step with the ledger after the two have drifted apart. The fixture
 * builds a roster, opens the ledger and makes movements in one order: balances, ledger records,
 * journal entry. Snapshots taken around a movement are compared by value to show that an undo
 * gives back the earlier match. Roster, ledger lists and journal are static state shared by the
 * tests, so the fixture starts a new match for each one.
 */
#include <gtest/gtest.h>

#include <functional>

#include "game/core/JournalText.h"
#include "game/core/Ledger.h"
#include "game/core/MatchJournal.h"
#include "game/core/MyUtil.h"

using game::JournalText;
using game::Ledger;
using game::MatchJournal;
using game::MyUtil;
using game::Player;
using game::Transaction;
using Kind = MatchJournal::Kind;
using Type = Transaction::TransactionType;
using Reconciliation = MatchJournal::Reconciliation;

namespace {

// The match as the save holds it: balances and every record's content, by value.
struct Snapshot {
    std::vector<std::int64_t> money;
    // Outer index is the ledger list and inner index the position in it, the same pair that a
    // journal entry's record carries.
    std::vector<std::vector<MatchJournal::LedgerRecord>> lists;
    // Compares element by element, so one changed record, or one too many, makes two snapshots
    // unequal.
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

// Goes through RecordOf instead of keeping the live transactions, so a snapshot holds still while
// the match moves on and two of them compare by content.
Snapshot Take() {
    Snapshot s;
    for (const auto& p : MyUtil::players) s.money.push_back(p->money);
    for (std::size_t k = 0; k < MyUtil::transactions.size(); ++k) {
        auto& out = s.lists.emplace_back();
        for (std::size_t i = 0; i < MyUtil::transactions[k].size(); ++i)
            out.push_back(MatchJournal::RecordOf(MyUtil::transactions[k][i], static_cast<std::int32_t>(k),
                                                 static_cast<std::int32_t>(i)));
    }
    return s;
}

class MatchJournalTest : public ::testing::Test {
public:
    void SetUp() override { Start(3); }
    void TearDown() override { MyUtil::Reset(); }

    // May be called again inside a test to begin another match; the names array limits count to
    // six. The roster has to be complete before Ledger::Open, which gives each seated player an
    // initial record.
    void Start(int count) {
        MyUtil::Reset();
        // A fixed time lets an entry's time be compared as an exact string.
        MatchJournal::clock = [] { return std::string("2027-01-02T10:05:00"); };
        const char* names[] = {"Ana", "Bia", "Caio", "Davi", "Eva", "Fábio"};
        for (int i = 0; i < count; ++i) {
            auto c = static_cast<MyUtil::ColorPinType>(i);
            // Ids start at 1: the player at index i has id i + 1 and ledger list i + 1. Tests that
            // mix the two must shift by one.
            MyUtil::players.push_back(std::make_shared<Player>(i + 1, names[i], 10000, MyUtil::GetColorByEnum(c),
                                                               MyUtil::GetDisabledColorByEnum(c), c));
        }
        Ledger::Open(10000);
    }
    std::shared_ptr<Player>& P(int i) { return MyUtil::players[static_cast<std::size_t>(i)]; }

    // The journal call comes last because its entry names the ledger record by list and position,
    // and is given neither: the record must already be in the ledger.
    void PayBank(int i, std::int64_t v) {
        P(i)->money -= v;
        Ledger::Append(P(i), Type::PayBank, v);
        MatchJournal::RecordPayBank(*P(i), v);
    }
    // Changes both balances and writes two records, one in each player's list, but adds a single
    // journal entry, so one undo takes back both sides.
    void Transfer(int from, int to, std::int64_t v) {
        P(from)->money -= v;
        P(to)->money += v;
        Ledger::RecordTransfer(P(from), P(to), v);
        MatchJournal::RecordTransfer(*P(from), *P(to), v);
    }
};

TEST_F(MatchJournalTest, RegistrationIsEntryZeroWithEveryInitialRecordAndIsNeverUndone) {
    ASSERT_EQ(MatchJournal::journal.entries.size(), 1u);
    const auto& zero = MatchJournal::journal.entries[0];
    EXPECT_EQ(zero.number, 0);
    EXPECT_EQ(zero.kind, Kind::InitialMoney);
    EXPECT_EQ(zero.amount, 10000);
    // Three players give three records, at position 0 of lists 1, 2 and 3. The assertion stops the
    // test here on a wrong size, since the loop below indexes by player.
    ASSERT_EQ(zero.records.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(zero.records[i].list, i + 1);
        EXPECT_EQ(zero.records[i].position, 0);
        EXPECT_EQ(zero.records[i].type, Type::InitialMoney);
        EXPECT_EQ(zero.balances[i].after, 10000);
    }
    // Registration is the floor of undo: with nothing after it there is no candidate, and asking
    // for entry 0 by number is refused as well.
    EXPECT_EQ(MatchJournal::Undoable(), nullptr);
    EXPECT_FALSE(MatchJournal::Undo(0));
    // The link stored in the journal must equal the one computed from the present match; Reconcile
    // depends on this to tell whether journal and ledger belong together.
    EXPECT_EQ(MatchJournal::journal.link, MatchJournal::Current());
}

// Every kind of movement: its entry names the records it wrote and the balances it changed, and undoing
// it gives back exactly the match before it.
TEST_F(MatchJournalTest, EveryMovementIsRecordedAndItsUndoRestoresTheMatchBeforeIt) {
    struct Case {
        const char* name;
        int players;
        // Gets the fixture so that it can reach the roster and the helpers, and makes the complete
        // movement: balances, ledger, then journal.
        std::function<void(MatchJournalTest&)> move;
        Kind kind;
        // Compared in order, and the lists ascend whoever pays: when Caio (list 3) pays Ana (list
        // 1) in the last case, the receiver's record comes first.
        std::vector<std::pair<int, int>> records;  // (list, position)
        std::string sentence;
    } cases[] = {
        {"pay bank",
         3,
         [](MatchJournalTest& t) { t.PayBank(0, 500); },
         Kind::PayBank,
         {{1, 2}},
         "Ana pagou $ 500 ao banco"},
        {"receive bank",
         3,
         [](MatchJournalTest& t) {
             t.P(0)->money += 500;
             Ledger::Append(t.P(0), Type::ReceiveBank, 500);
             MatchJournal::RecordReceiveBank(*t.P(0), 500);
         },
         Kind::ReceiveBank,
         {{1, 2}},
         "Ana recebeu $ 500 do banco"},
        {"transfer",
         3,
         [](MatchJournalTest& t) { t.Transfer(1, 2, 700); },
         Kind::Transfer,
         {{2, 1}, {3, 2}},
         "Bia pagou $ 700 para Caio"},
        {"salary",
         3,
         [](MatchJournalTest& t) {
             t.P(0)->money += 50000;
             Ledger::Append(t.P(0), Type::ReceiveSalary, 50000);
             MatchJournal::RecordSalary(*t.P(0), 50000, "Médico");
         },
         Kind::Salary,
         {{1, 2}},
         "Ana recebeu o salário de Médico: $ 50.000"},
        {"salary with bonus",
         3,
         [](MatchJournalTest& t) {
             t.P(0)->money += 1120;
             Ledger::Append(t.P(0), Type::ReceiveSalary, 1120);
             // A salary with bonus keeps the Salary kind. Its sentence shows the amount received,
             // 1120, and not the base salary of 50000 that is passed along.
             MatchJournal::RecordSalaryBonus(*t.P(0), 1120, "Médico", 50000, 2);
         },
         Kind::Salary,
         {{1, 2}},
         "Ana recebeu o salário de Médico com bônus: $ 1.120"},
        {"gifts among six",
         6,
         [](MatchJournalTest& t) {
             // Five players give 2000 each, so the receiver gains 5 x 2000 = 10000. The ledger and
             // the journal are given the share of one giver, not the total.
             for (int i = 0; i < 6; ++i) t.P(i)->money += i == 0 ? 10000 : -2000;
             Ledger::RecordGifts(t.P(0), 2000);
             MatchJournal::RecordGifts(*t.P(0), 2000);
         },
         Kind::Gifts,
         {{1, 2}, {2, 1}, {3, 2}, {4, 1}, {5, 1}, {6, 1}},
         "Ana recebeu presentes: $ 2.000 de cada jogador"},
        {"reset of life",
         3,
         [](MatchJournalTest& t) {
             // Must be a copy taken before ResetLife, which replaces the list; the journal entry
             // needs the old records to be able to put them back.
             const auto old = MyUtil::transactions[1];
             Ledger::ResetLife(t.P(0), 10000);
             MatchJournal::RecordResetLife(*t.P(0), old);
         },
         Kind::ResetLife,
         {{1, 0}},
         "Ana voltou ao início"},
        {"event card",
         3,
         [](MatchJournalTest& t) {
             t.P(0)->money -= 1000;
             Ledger::Append(t.P(0), Type::PayBank, 1000);
             MatchJournal::RecordEventCard("Chuva de Granizo", Kind::PayBank, *t.P(0), 1000);
         },
         Kind::EventCard,
         {{1, 2}},
         "Carta Chuva de Granizo: Ana pagou $ 1.000 ao banco"},
        {"event card, one payer's turn",
         3,
         [](MatchJournalTest& t) {
             t.P(2)->money -= 300;
             t.P(0)->money += 300;
             Ledger::RecordTransfer(t.P(2), t.P(0), 300);
             // A card that moves money between players also passes the receiver; the bank card
             // above leaves that argument out.
             MatchJournal::RecordEventCard("Aniversário", Kind::Transfer, *t.P(2), 300, t.P(0).get());
         },
         Kind::EventCard,
         {{1, 2}, {3, 2}},
         "Carta Aniversário: Caio pagou $ 300 para Ana"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Numbering starts again with each match: registration is 0, the transfer below is 1 and
        // the movement under test is 2.
        Start(c.players);
        // A movement before, so that the one under test has a past (and a reset of life a list to replace).
        Transfer(2, 0, 100);
        // The transfer gave Caio and Ana a second record, so their next position is 2, while Bia's
        // is still 1. The expected positions in the table count on this.
        const Snapshot before = Take();
        c.move(*this);
        const Snapshot after = Take();
        const MatchJournal::Entry& entry = MatchJournal::journal.entries.back();
        EXPECT_EQ(entry.number, 2);
        EXPECT_EQ(entry.kind, c.kind);
        EXPECT_EQ(entry.time, "2027-01-02T10:05:00");
        ASSERT_EQ(entry.records.size(), c.records.size());
        for (std::size_t i = 0; i < c.records.size(); ++i) {
            EXPECT_EQ(entry.records[i].list, c.records[i].first);
            EXPECT_EQ(entry.records[i].position, c.records[i].second);
        }
        // Balances carry the player's id, hence the minus one to reach the index in the snapshot.
        for (const auto& b : entry.balances) {
            EXPECT_EQ(b.before, before.money[static_cast<std::size_t>(b.player - 1)]);
            EXPECT_EQ(b.after, after.money[static_cast<std::size_t>(b.player - 1)]);
        }
        EXPECT_EQ(JournalText::Sentence(entry, MyUtil::players), c.sentence);
        // Compares addresses: Undoable points into the journal itself and does not hand out a
        // copy.
        ASSERT_EQ(MatchJournal::Undoable(), &entry);
        ASSERT_TRUE(MatchJournal::Undo(2));
        EXPECT_EQ(Take(), before);
        EXPECT_TRUE(MatchJournal::journal.entries.back().undone);
        // An undo changes the ledger, so the link has to be renewed with it, or the next check
        // would see a journal that no longer fits.
        EXPECT_EQ(MatchJournal::journal.link, MatchJournal::Current());
        // A second tap moves nothing.
        EXPECT_FALSE(MatchJournal::Undo(2));
        EXPECT_EQ(Take(), before);
    }
}

TEST_F(MatchJournalTest, UndoWalksBackToRegistrationSkippingWhatIsUndoneAndKeepsNumbering) {
    const Snapshot registered = Take();
    PayBank(0, 500);
    const Snapshot afterPayment = Take();
    Transfer(1, 2, 700);
    ASSERT_TRUE(MatchJournal::Undo(2));
    EXPECT_EQ(Take(), afterPayment);
    // A new movement after an undo takes the next number; undo then takes it, then the payment.
    PayBank(2, 50);
    EXPECT_EQ(MatchJournal::journal.entries.back().number, 3);
    EXPECT_FALSE(MatchJournal::Undo(1));  // not the newest
    ASSERT_TRUE(MatchJournal::Undo(3));
    EXPECT_EQ(Take(), afterPayment);
    ASSERT_NE(MatchJournal::Undoable(), nullptr);
    // Entry 2 was undone earlier, so the search passes over it and stops at the payment.
    EXPECT_EQ(MatchJournal::Undoable()->number, 1);
    ASSERT_TRUE(MatchJournal::Undo(1));
    EXPECT_EQ(Take(), registered);
    EXPECT_EQ(MatchJournal::Undoable(), nullptr);
    // Entries 0 to 3 are all still there: an undo marks its entry and removes none, which is why
    // numbers are not used twice.
    EXPECT_EQ(MatchJournal::journal.entries.size(), 4u);
}

TEST_F(MatchJournalTest, AResetOfLifeGetsItsOldListBackAndAnEarlierMovementStaysUndoable) {
    Transfer(0, 1, 2500);
    PayBank(0, 100);
    const Snapshot beforeReset = Take();
    const auto old = MyUtil::transactions[1];
    Ledger::ResetLife(P(0), 10000);
    MatchJournal::RecordResetLife(*P(0), old);
    // The entry keeps the whole old list: the initial record, the transfer and the bank payment.
    EXPECT_EQ(MatchJournal::journal.entries.back().replacedList.size(), 3u);
    ASSERT_TRUE(MatchJournal::Undo(3));
    EXPECT_EQ(Take(), beforeReset);
    // Compares pointers, not names: the restored record must refer to the Player object in the
    // roster, not to a lookalike built from the stored content.
    EXPECT_EQ(MyUtil::transactions[1][1].playerDestiny, P(1));  // the roster's players again
    ASSERT_TRUE(MatchJournal::Undo(2));
    ASSERT_TRUE(MatchJournal::Undo(1));
    EXPECT_EQ(P(0)->money, 10000);
    EXPECT_EQ(MyUtil::transactions[1].size(), 1u);
}

TEST_F(MatchJournalTest, NothingIsUndoneWhileTheLedgerHoldsARecordTheJournalDidNotSee) {
    PayBank(0, 500);
    Ledger::Append(P(1), Type::PayBank, 1);  // no journal entry
    EXPECT_EQ(MatchJournal::Undoable(), nullptr);
    EXPECT_FALSE(MatchJournal::Undo(1));
    // The refused undo left the payment in place: initial record plus one.
    EXPECT_EQ(MyUtil::transactions[1].size(), 2u);
}

TEST_F(MatchJournalTest, ReconcileMatchesTheJournalToTheSaveAfterEveryKindOfCrash) {
    // The save holds the match as it is; the journal is the one written before the last change.
    PayBank(0, 500);
    // A copy by value, standing for the journal file as it was before the transfer.
    const MatchJournal::Contents beforeTransfer = MatchJournal::journal;
    Transfer(1, 2, 700);
    const MatchJournal::Contents afterTransfer = MatchJournal::journal;

    // Journal written: nothing to do.
    EXPECT_EQ(MatchJournal::Reconcile(), Reconciliation::Matched);
    EXPECT_EQ(MatchJournal::journal, afterTransfer);

    // The transfer saved, its journal not: a Ledger entry holds its two records, and nothing is undoable.
    MatchJournal::journal = beforeTransfer;
    EXPECT_EQ(MatchJournal::Reconcile(), Reconciliation::LedgerAdded);
    const auto& added = MatchJournal::journal.entries.back();
    EXPECT_EQ(added.kind, Kind::Ledger);
    // The two records are found in the ledger, but how they belong together is not known, so the
    // entry has the general Ledger kind and blocks undo, even of the payment before it.
    ASSERT_EQ(added.records.size(), 2u);
    EXPECT_EQ(added.records[0].type, Type::PayPlayer);
    EXPECT_EQ(added.records[1].type, Type::ReceivePlayer);
    EXPECT_EQ(MatchJournal::Undoable(), nullptr);
    EXPECT_EQ(MatchJournal::journal.link, MatchJournal::Current());

    // An undo saved, its journal not: the entry is marked undone.
    MatchJournal::journal = afterTransfer;
    ASSERT_TRUE(MatchJournal::Undo(2));
    const Snapshot undone = Take();
    // Puts back the journal in which entry 2 is not yet undone, while the ledger is already
    // without its records. Reconcile must correct the journal only and leave the match as it is.
    MatchJournal::journal = afterTransfer;
    EXPECT_EQ(MatchJournal::Reconcile(), Reconciliation::UndoFound);
    EXPECT_TRUE(MatchJournal::journal.entries.back().undone);
    EXPECT_EQ(Take(), undone);
    ASSERT_NE(MatchJournal::Undoable(), nullptr);
    EXPECT_EQ(MatchJournal::Undoable()->number, 1);

    // No journal, or one of another match: rebuilt from the ledger as one entry without details.
    for (bool empty : {true, false}) {
        SCOPED_TRACE(empty ? "no journal" : "another match's");
        MatchJournal::journal = afterTransfer;
        if (empty)
            MatchJournal::journal = {};
        else
            MatchJournal::journal.link.lengths[1] = 9;
        EXPECT_EQ(MatchJournal::Reconcile(), Reconciliation::Rebuilt);
        ASSERT_EQ(MatchJournal::journal.entries.size(), 1u);
        EXPECT_EQ(MatchJournal::journal.entries[0].kind, Kind::Ledger);
        // Four records: the three initial ones and Ana's payment, since the transfer has been
        // undone.
        EXPECT_EQ(MatchJournal::journal.entries[0].records.size(), 4u);
        EXPECT_EQ(MatchJournal::Undoable(), nullptr);
    }
}

TEST_F(MatchJournalTest, ARebuiltJournalOfAFreshMatchIsItsRegistration) {
    // With nothing but initial records in the ledger, the rebuilt entry can be recognised as a
    // registration, amount included, instead of a general Ledger entry.
    MatchJournal::journal = {};
    EXPECT_EQ(MatchJournal::Reconcile(), Reconciliation::Rebuilt);
    EXPECT_EQ(MatchJournal::journal.entries[0].kind, Kind::InitialMoney);
    EXPECT_EQ(MatchJournal::journal.entries[0].amount, 10000);
}

TEST_F(MatchJournalTest, TextsOfTheHistory) {
    EXPECT_EQ(JournalText::Clock("2027-01-02T09:07:30"), "09:07");
    // Text that is not a full timestamp is returned as it came.
    EXPECT_EQ(JournalText::Clock("?"), "?");
    MatchJournal::LedgerRecord pay{1, 1, Type::PayPlayer, 700, 1, 3};
    EXPECT_EQ(JournalText::RecordSentence(pay, MyUtil::players), "Ana: Pagamento para Caio -$ 700");
    // The last field is the other player's id; 0 means there is none, as with the bank.
    MatchJournal::LedgerRecord bank{2, 1, Type::ReceiveBank, 50, 2, 0};
    EXPECT_EQ(JournalText::RecordSentence(bank, MyUtil::players), "Bia: Depósito do Banco: +$ 50");
    // Ids 9 and 8 are not in the roster of three, so both names fall back to the general word and
    // the sentence is still formed.
    MatchJournal::LedgerRecord stranger{9, 1, Type::PayPlayer, 5, 9, 8};
    EXPECT_EQ(JournalText::RecordSentence(stranger, MyUtil::players), "Jogador: Pagamento para Jogador -$ 5");
    EXPECT_EQ(JournalText::Sentence(MatchJournal::journal.entries[0], MyUtil::players),
              "Início da partida: $ 10.000 para cada jogador");
}

}  // namespace
