#pragma once

// The match journal: one entry per money movement of the table, in one global order, beside the ledger.
//
// Reading it (the history, the match story, the command line):
// - `MatchJournal::journal.entries` (or a `Contents` read from "matchJournal.json" by MatchJournalFile) is in
//   the order the movements happened; `number` counts from 0 (registration: its kind is InitialMoney, or
//   Ledger when the journal was rebuilt from a save that had none).
// - `kind` says what it was; `player`, `otherPlayer`, `amount`, `profession`, `bonus*`, `givers`,
//   `cardTitle`/`cardMovement` are its details (see Entry). `JournalText::Sentence` words it.
// - The players involved and the amounts: `balances` holds one Balance per player the movement touched,
//   with his balance `before` and `after` it; `after - before` is what he gained (negative: paid).
// - Replaying balances: start from entry 0's `after` values (every player of the roster is there), then
//   for each later entry that is not `undone` set each of its players' balance to `after`. An undone entry
//   changed nothing (its movement was taken back; it stays for the history).
// - `records` are the ledger records the movement wrote (list = player id, position in that list, and the
//   record itself); Ledger entries are the records the journal did not see being made (a file written by
//   another program, a crash between the two writes): shown "sem detalhes", never undone.
//
// Writing it: every flow that moves money calls Record...() right after its ledger records and balances are
// in MyUtil and before it saves; ManagerStorage::SaveGame writes the journal after the save. `journal.link`
// is what the save holds after the journal's last change (lengths of the ledger lists and the balances):
// a save that does not match it is reconciled (Reconcile) so that the journal never misses a saved record.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/core/Player.h"
#include "game/core/Transaction.h"

namespace game {

class MatchJournal {
public:
    enum class Kind : std::int32_t {
        InitialMoney = 0,  // registration (entry 0): everyone's initial money
        PayBank = 1,       // player paid amount to the bank
        ReceiveBank = 2,   // player received amount from the bank
        Transfer = 3,      // player paid amount to otherPlayer
        Salary = 4,        // player received amount as the salary of profession
        Gifts = 5,         // player received amount from each of givers
        ResetLife = 6,     // player went back to the start: replacedList was his list
        EventCard = 7,     // card cardTitle caused cardMovement (PayBank, ReceiveBank or Transfer)
        Ledger = 8,        // records without details
        TOTAL = 9,
    };

    // A ledger record: where it is (list = the player id, position in the list) and what it holds.
    struct LedgerRecord {
        std::int32_t list = 0;
        std::int32_t position = 0;
        Transaction::TransactionType type = Transaction::TransactionType::InitialMoney;
        std::int64_t value = 0;
        std::int32_t player = 0;         // the record's player id
        std::int32_t playerDestiny = 0;  // the other player of a transfer record, 0 if none

        friend bool operator==(const LedgerRecord&, const LedgerRecord&) = default;
    };

    struct Balance {
        std::int32_t player = 0;
        std::int64_t before = 0;
        std::int64_t after = 0;

        friend bool operator==(const Balance&, const Balance&) = default;
    };

    struct Entry {
        std::int64_t number = 0;
        std::string time;  // local time "yyyy-MM-ddTHH:mm:ss"
        Kind kind = Kind::Ledger;
        std::int32_t player = 0;       // the payer (bank payment, transfer) or the one who received or reset
        std::int32_t otherPlayer = 0;  // the receiver of a transfer
        std::int64_t amount = 0;       // the movement's amount; for gifts, what each giver paid
        std::string profession;        // salary: "Médico", ...
        bool bonusPlayed = false;      // salary: the bonus game was played
        std::int64_t bonusSalary = 0;  // salary with the bonus game: the profession's salary before it
        std::int32_t bonusCatch = 0;   // salary with the bonus game: the coins caught
        std::vector<std::int32_t> givers;
        std::vector<LedgerRecord> replacedList;  // reset of life: the list the new one replaced
        std::string cardTitle;
        Kind cardMovement = Kind::PayBank;
        std::vector<LedgerRecord> records;  // written by the movement
        std::vector<Balance> balances;      // every player the movement touched
        bool undone = false;

        friend bool operator==(const Entry&, const Entry&) = default;
    };

    // What the save holds after the journal's last change.
    struct Link {
        std::vector<std::int64_t> lengths;  // of the ledger lists, index = list
        std::vector<Balance> balances;      // per roster player: before is unused (0), after = balance

        friend bool operator==(const Link&, const Link&) = default;
    };

    struct Contents {
        std::vector<Entry> entries;
        Link link;

        friend bool operator==(const Contents&, const Contents&) = default;
    };

    enum class Reconciliation {
        Matched,      // the journal is the save's
        UndoFound,    // the save holds an undo the journal had not marked: marked now
        LedgerAdded,  // the save holds records the journal lacks: one Ledger entry added for them
        Rebuilt,      // the journal did not belong to the save: replaced by one Ledger entry of the whole ledger
    };

    // The journal of the running match (main thread only, like MyUtil).
    static Contents journal;
    // The local time text of a new entry; tests replace it.
    static std::function<std::string()> clock;

    static const char* KindName(Kind kind);
    // The kind of a name from KindName, or TOTAL.
    static Kind KindFromName(const std::string& name);

    // Empty journal, default clock.
    static void Reset();
    // A new match: the journal holds entry 0, the registration, made of MyUtil's ledger as it is now.
    static void Begin();
    // The ledger lengths and balances of MyUtil now.
    static Link Current();

    // A movement the table has just made (its records in MyUtil::transactions, its balances in the
    // players): the entry gets its number, time, the records written since the last entry and the balances
    // before and after. The caller fills the kind and the details.
    static const Entry& Record(Entry details);
    static const Entry& RecordPayBank(const Player& player, std::int64_t amount);
    static const Entry& RecordReceiveBank(const Player& player, std::int64_t amount);
    static const Entry& RecordTransfer(const Player& payer, const Player& receiver, std::int64_t amount);
    static const Entry& RecordSalary(const Player& player, std::int64_t amount, const std::string& profession);
    static const Entry& RecordSalaryBonus(const Player& player, std::int64_t amount, const std::string& profession,
                                          std::int64_t salaryBefore, std::int32_t coinsCaught);
    // Every roster player but the receiver is a giver.
    static const Entry& RecordGifts(const Player& receiver, std::int64_t perGiver);
    // `replaced` is the player's list before the reset.
    static const Entry& RecordResetLife(const Player& player, const std::vector<Transaction>& replaced);
    // `movement` is PayBank, ReceiveBank or Transfer, with the details the table's own movement has.
    static const Entry& RecordEventCard(const std::string& cardTitle, Kind movement, const Player& player,
                                        std::int64_t amount, const Player* receiver = nullptr);

    // The newest entry not undone, if it can be undone (not entry 0, not a Ledger entry) and MyUtil is
    // what the journal last saw; else null.
    static const Entry* Undoable();
    // Takes back the entry `number` if it is Undoable(): the balances as before it, its records out of the
    // ledger (a reset of life gets its old list back); marks it undone. False (nothing changed) otherwise.
    static bool Undo(std::int64_t number);

    // After a save was read into MyUtil: makes the journal match it (see Reconciliation).
    static Reconciliation Reconcile();

    // A ledger record as the journal keeps it.
    static LedgerRecord RecordOf(const Transaction& transaction, std::int32_t list, std::int32_t position);

private:
    static const Entry& Add(Entry entry, std::int32_t replacedListOf);
    static Entry LedgerEntry(std::int64_t number, const Link& from, bool wholeLedger);
    static bool RecordsPresent(const Entry& entry);
};

}  // namespace game
