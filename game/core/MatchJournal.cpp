/*
 * Keeps the list of what happened in the match beside the ledger and the balances, and can take
 * the newest step back. The caller changes MyUtil::transactions and the players' money first; a
 * Record method then calls Add, which finds the new records and balance changes by comparing the
 * live state with journal.link, the state after the last entry. Undo works only while the two
 * still agree. Reconcile compares the journal with the live ledger and marks, extends or rebuilds
 * the journal to fit, leaving ledger and money alone.
 */
#include "game/core/MatchJournal.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <set>

#include "game/core/MyUtil.h"

namespace game {

namespace {

using Entry = MatchJournal::Entry;
using Kind = MatchJournal::Kind;
using Link = MatchJournal::Link;
using LedgerRecord = MatchJournal::LedgerRecord;

// JournalText::Clock picks the time out of this exact 19-character form, so the two must change
// together.
std::string LocalTimeNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[80];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

// Indexed by the value of Kind, so the names must stand in the order of the enum; the assertion
// below checks their number, not their order.
constexpr const char* KIND_NAMES[] = {"InitialMoney", "PayBank",   "ReceiveBank", "Transfer", "Salary",
                                      "Gifts",        "ResetLife", "EventCard",   "Ledger"};
static_assert(std::size(KIND_NAMES) == static_cast<std::size_t>(Kind::TOTAL));

std::shared_ptr<Player> PlayerById(std::int32_t id) {
    for (const auto& player : MyUtil::players)
        if (player && player->id == id) return player;
    return nullptr;
}

// InitialMoney is the start of the match, and a Ledger entry gathers records without knowing which
// action made them, so neither can be taken back as one step.
bool Undoable(Kind kind) { return kind != Kind::InitialMoney && kind != Kind::Ledger && kind != Kind::TOTAL; }

// The newest entry not undone, undoable or not.
Entry* Newest() {
    // Undone entries stay in the journal, so the last one need not be the newest in force.
    auto& entries = MatchJournal::journal.entries;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (!it->undone) return &*it;
    return nullptr;
}

// The list the entry replaced, or -1.
std::int32_t ReplacedList(const Entry& entry) { return entry.kind == Kind::ResetLife ? entry.player : -1; }

// What the save holds once `entry` (the newest not undone) is taken back from `link`.
Link WithoutEntry(const Link& link, const Entry& entry) {
    // Works on a copy and touches no live data. A list of 5 whose entry added positions 3 and 4
    // goes to min(5, 3) = 3, whatever the order of the records.
    Link expected = link;
    const std::int32_t replaced = ReplacedList(entry);
    for (const LedgerRecord& r : entry.records) {
        if (r.list < 0 || static_cast<std::size_t>(r.list) >= expected.lengths.size()) continue;
        auto& length = expected.lengths[static_cast<std::size_t>(r.list)];
        // A reset of life put a new list in place of the old, so cutting cannot bring back the
        // former length; the size of the kept list does.
        if (r.list == replaced)
            length = static_cast<std::int64_t>(entry.replacedList.size());
        else
            length = std::min<std::int64_t>(length, r.position);
    }
    for (const MatchJournal::Balance& b : entry.balances)
        for (MatchJournal::Balance& kept : expected.balances)
            if (kept.player == b.player) kept.after = b.before;
    return expected;
}

bool RecordPresent(const LedgerRecord& r) {
    const auto& lists = MyUtil::transactions;
    if (r.list < 0 || static_cast<std::size_t>(r.list) >= lists.size()) return false;
    const auto& list = lists[static_cast<std::size_t>(r.list)];
    if (r.position < 0 || static_cast<std::size_t>(r.position) >= list.size()) return false;
    return MatchJournal::RecordOf(list[static_cast<std::size_t>(r.position)], r.list, r.position) == r;
}

// Every record the journal says is in the ledger is there: those of the entries not undone, except the
// records of a list that a newer reset of life has replaced since.
bool JournalMatchesLedger() {
    // Going from newest to oldest matters: a reset's own record is checked before its list joins
    // the set, and older records of that list, gone from the ledger, are then passed over.
    std::set<std::int32_t> replaced;
    const auto& entries = MatchJournal::journal.entries;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (it->undone) continue;
        for (const LedgerRecord& r : it->records)
            if (!replaced.contains(r.list) && !RecordPresent(r)) return false;
        if (it->kind == Kind::ResetLife) replaced.insert(it->player);
    }
    return true;
}

// Reverse of RecordOf. An id missing from the roster gives a null player, so Undo checks the ids
// before it comes here.
Transaction Rebuild(const LedgerRecord& r) {
    Transaction t;
    t.player = PlayerById(r.player);
    t.transactionType = r.type;
    t.valuePrice = r.value;
    t.playerDestiny = r.playerDestiny != 0 ? PlayerById(r.playerDestiny) : nullptr;
    return t;
}

}  // namespace

MatchJournal::Contents MatchJournal::journal;
// Can be replaced to control the time of entries; an empty function gives an empty time.
std::function<std::string()> MatchJournal::clock = LocalTimeNow;

const char* MatchJournal::KindName(Kind kind) {
    auto i = static_cast<std::size_t>(kind);
    return i < std::size(KIND_NAMES) ? KIND_NAMES[i] : "";
}

MatchJournal::Kind MatchJournal::KindFromName(const std::string& name) {
    for (std::size_t i = 0; i < std::size(KIND_NAMES); ++i)
        if (name == KIND_NAMES[i]) return static_cast<Kind>(i);
    return Kind::TOTAL;
}

void MatchJournal::Reset() {
    journal = {};
    clock = LocalTimeNow;
}

MatchJournal::LedgerRecord MatchJournal::RecordOf(const Transaction& t, std::int32_t list, std::int32_t position) {
    return {list,
            position,
            t.transactionType,
            t.valuePrice,
            t.player ? t.player->id : 0,
            t.playerDestiny ? t.playerDestiny->id : 0};
}

// The before field stays 0, since a link describes one state and has no earlier one to tell.
MatchJournal::Link MatchJournal::Current() {
    Link link;
    link.lengths.reserve(MyUtil::transactions.size());
    for (const auto& list : MyUtil::transactions) link.lengths.push_back(static_cast<std::int64_t>(list.size()));
    link.balances.reserve(MyUtil::players.size());
    for (const auto& player : MyUtil::players)
        if (player) link.balances.push_back({player->id, 0, player->money});
    return link;
}

void MatchJournal::Begin() {
    journal = {};
    // LedgerEntry reads the whole ledger here, so lists and money must already be set up. The
    // amount then comes from the first record, as Ledger::Open gives all players the same sum.
    Entry entry = LedgerEntry(0, {}, true);
    entry.kind = Kind::InitialMoney;
    if (!entry.records.empty()) entry.amount = entry.records.front().value;
    journal.entries.push_back(std::move(entry));
    journal.link = Current();
}

// Collects records without knowing the action behind them. With wholeLedger it takes all of them
// and before is 0; otherwise it takes those past the lengths in from, so a list that went from 3
// to 5 gives positions 3 and 4.
MatchJournal::Entry MatchJournal::LedgerEntry(std::int64_t number, const Link& from, bool wholeLedger) {
    Entry entry;
    entry.number = number;
    entry.time = clock ? clock() : std::string();
    entry.kind = Kind::Ledger;
    const auto& lists = MyUtil::transactions;
    for (std::size_t k = 0; k < lists.size(); ++k) {
        std::size_t first = 0;
        if (!wholeLedger && k < from.lengths.size())
            first = std::min(lists[k].size(), static_cast<std::size_t>(std::max<std::int64_t>(0, from.lengths[k])));
        for (std::size_t i = first; i < lists[k].size(); ++i)
            entry.records.push_back(RecordOf(lists[k][i], static_cast<std::int32_t>(k), static_cast<std::int32_t>(i)));
    }
    for (const auto& player : MyUtil::players) {
        if (!player) continue;
        std::int64_t before = 0;
        if (!wholeLedger) {
            before = player->money;
            for (const Balance& b : from.balances)
                if (b.player == player->id) before = b.after;
        }
        if (wholeLedger || before != player->money) entry.balances.push_back({player->id, before, player->money});
    }
    return entry;
}

const MatchJournal::Entry& MatchJournal::Add(Entry entry, std::int32_t replacedListOf) {
    const Link& last = journal.link;
    // Undone entries count too, so an undone number is not given out again.
    entry.number = journal.entries.empty() ? 0 : journal.entries.back().number + 1;
    entry.time = clock ? clock() : std::string();
    entry.records.clear();
    entry.balances.clear();
    entry.undone = false;
    const auto& lists = MyUtil::transactions;
    std::set<std::int32_t> touched;
    for (std::size_t k = 0; k < lists.size(); ++k) {
        const auto list = static_cast<std::int32_t>(k);
        std::size_t first = 0;
        // A list that was replaced, is new or has shrunk is taken from its start; the others give
        // what lies past the last known length.
        if (list != replacedListOf && k < last.lengths.size() &&
            static_cast<std::int64_t>(lists[k].size()) >= last.lengths[k])
            first = static_cast<std::size_t>(last.lengths[k]);
        for (std::size_t i = first; i < lists[k].size(); ++i) {
            entry.records.push_back(RecordOf(lists[k][i], list, static_cast<std::int32_t>(i)));
            touched.insert(list);
        }
    }
    // List indexes and player ids share one numbering, so the set serves for both. The players
    // named get a balance even when it did not change, as with an amount of 0.
    touched.insert(entry.player);
    touched.insert(entry.otherPlayer);
    touched.insert(entry.givers.begin(), entry.givers.end());
    for (const auto& player : MyUtil::players) {
        if (!player) continue;
        std::int64_t before = player->money;
        for (const Balance& b : last.balances)
            if (b.player == player->id) before = b.after;
        if (before != player->money || touched.contains(player->id))
            entry.balances.push_back({player->id, before, player->money});
    }
    journal.entries.push_back(std::move(entry));
    // Without this the next Add would count the same records again. The returned reference holds
    // until the entries change.
    journal.link = Current();
    return journal.entries.back();
}

const MatchJournal::Entry& MatchJournal::Record(Entry details) {
    // Read before the move, as details must not be used after it.
    const std::int32_t replaced = ReplacedList(details);
    return Add(std::move(details), replaced);
}

// Call after the ledger and the balance have been changed, as with the other Record methods: the
// fields set here describe the action without carrying it out.
const MatchJournal::Entry& MatchJournal::RecordPayBank(const Player& player, std::int64_t amount) {
    Entry e;
    e.kind = Kind::PayBank;
    e.player = player.id;
    e.amount = amount;
    return Record(std::move(e));
}

const MatchJournal::Entry& MatchJournal::RecordReceiveBank(const Player& player, std::int64_t amount) {
    Entry e;
    e.kind = Kind::ReceiveBank;
    e.player = player.id;
    e.amount = amount;
    return Record(std::move(e));
}

const MatchJournal::Entry& MatchJournal::RecordTransfer(const Player& payer, const Player& receiver,
                                                        std::int64_t amount) {
    Entry e;
    e.kind = Kind::Transfer;
    e.player = payer.id;
    e.otherPlayer = receiver.id;
    e.amount = amount;
    return Record(std::move(e));
}

const MatchJournal::Entry& MatchJournal::RecordSalary(const Player& player, std::int64_t amount,
                                                      const std::string& profession) {
    Entry e;
    e.kind = Kind::Salary;
    e.player = player.id;
    e.amount = amount;
    e.profession = profession;
    return Record(std::move(e));
}

const MatchJournal::Entry& MatchJournal::RecordSalaryBonus(const Player& player, std::int64_t amount,
                                                           const std::string& profession, std::int64_t salaryBefore,
                                                           std::int32_t coinsCaught) {
    Entry e;
    e.kind = Kind::Salary;
    e.player = player.id;
    e.amount = amount;
    e.profession = profession;
    e.bonusPlayed = true;
    e.bonusSalary = salaryBefore;
    e.bonusCatch = coinsCaught;
    return Record(std::move(e));
}

const MatchJournal::Entry& MatchJournal::RecordGifts(const Player& receiver, std::int64_t perGiver) {
    Entry e;
    e.kind = Kind::Gifts;
    e.player = receiver.id;
    e.amount = perGiver;
    for (const auto& player : MyUtil::players)
        if (player && player->id != receiver.id) e.givers.push_back(player->id);
    return Record(std::move(e));
}

// The reset must be done already, and replaced must be a copy of the list taken before it; Undo
// rebuilds the list from that copy.
const MatchJournal::Entry& MatchJournal::RecordResetLife(const Player& player,
                                                         const std::vector<Transaction>& replaced) {
    Entry e;
    e.kind = Kind::ResetLife;
    e.player = player.id;
    for (std::size_t i = 0; i < replaced.size(); ++i)
        e.replacedList.push_back(RecordOf(replaced[i], player.id, static_cast<std::int32_t>(i)));
    return Record(std::move(e));
}

const MatchJournal::Entry& MatchJournal::RecordEventCard(const std::string& cardTitle, Kind movement,
                                                         const Player& player, std::int64_t amount,
                                                         const Player* receiver) {
    Entry e;
    e.kind = Kind::EventCard;
    e.cardTitle = cardTitle;
    // The entry's kind stays EventCard whatever the movement, so ReplacedList gives -1 and an undo
    // cuts the card's records off the lists.
    e.cardMovement = movement;
    e.player = player.id;
    e.otherPlayer = receiver ? receiver->id : 0;
    e.amount = amount;
    return Record(std::move(e));
}

const MatchJournal::Entry* MatchJournal::Undoable() {
    const Entry* newest = Newest();
    if (!newest || !game::Undoable(newest->kind)) return nullptr;
    // If ledger or money moved without an entry, the stored before values may no longer fit, so
    // nothing is offered for undo.
    if (Current() != journal.link) return nullptr;
    return newest;
}

bool MatchJournal::RecordsPresent(const Entry& entry) {
    return std::all_of(entry.records.begin(), entry.records.end(), RecordPresent);
}

bool MatchJournal::Undo(std::int64_t number) {
    const Entry* candidate = Undoable();
    // The number ties the call to one entry; if a newer one has come since, nothing happens.
    if (!candidate || candidate->number != number || !RecordsPresent(*candidate)) return false;
    Entry& entry = *Newest();
    const std::int32_t replaced = ReplacedList(entry);
    // Everything is checked before anything changes: the records are the ends of their lists, the players
    // are in the roster.
    std::map<std::int32_t, std::int32_t> newLength;
    for (const LedgerRecord& r : entry.records) {
        auto [it, added] = newLength.try_emplace(r.list, r.position);
        if (!added) it->second = std::min(it->second, r.position);
    }
    for (const auto& [list, length] : newLength) {
        std::size_t size = MyUtil::transactions[static_cast<std::size_t>(list)].size();
        std::size_t count = 0;
        for (const LedgerRecord& r : entry.records) count += r.list == list;
        // Nothing may lie behind the entry's records: lowest position 5 with 2 records needs a
        // size of 7, and a size of 8 refuses the undo. A reset list is exempt, as it is replaced
        // whole.
        if (list != replaced && size != static_cast<std::size_t>(length) + count) return false;
    }
    for (const Balance& b : entry.balances)
        if (!PlayerById(b.player)) return false;
    for (const LedgerRecord& r : entry.replacedList)
        if (!PlayerById(r.player) || (r.playerDestiny != 0 && !PlayerById(r.playerDestiny))) return false;
    if (replaced >= 0 && static_cast<std::size_t>(replaced) >= MyUtil::transactions.size()) return false;

    for (const auto& [list, length] : newLength)
        if (list != replaced)
            MyUtil::transactions[static_cast<std::size_t>(list)].resize(static_cast<std::size_t>(length));
    if (replaced >= 0) {
        std::vector<Transaction> old;
        old.reserve(entry.replacedList.size());
        for (const LedgerRecord& r : entry.replacedList) old.push_back(Rebuild(r));
        MyUtil::transactions[static_cast<std::size_t>(replaced)] = std::move(old);
    }
    for (const Balance& b : entry.balances) PlayerById(b.player)->money = b.before;
    // The entry is kept and marked, so the history still shows it and numbering goes on.
    entry.undone = true;
    journal.link = Current();
    return true;
}

// Tries the explanations in turn: journal and ledger agree, one undo is missing from the journal,
// records are missing from it. If none holds, the history is dropped and the journal starts anew
// from the ledger.
MatchJournal::Reconciliation MatchJournal::Reconcile() {
    const Link now = Current();
    auto rebuild = [&now] {
        journal = {};
        Entry entry = LedgerEntry(0, {}, true);
        // A match that has only its initial money: that is its registration.
        const bool fresh = !entry.records.empty() &&
                           std::all_of(entry.records.begin(), entry.records.end(), [](const LedgerRecord& r) {
                               return r.position == 0 && r.type == Transaction::TransactionType::InitialMoney;
                           });
        // One InitialMoney record per list is what Ledger::Open leaves; a record at position 1
        // makes this a plain Ledger entry.
        if (fresh) {
            entry.kind = Kind::InitialMoney;
            entry.amount = entry.records.front().value;
        }
        journal.entries.push_back(std::move(entry));
        journal.link = now;
        return Reconciliation::Rebuilt;
    };
    if (journal.entries.empty()) return rebuild();
    // Equal lengths and balances do not prove equal content, so the records are compared as well.
    if (now == journal.link) return JournalMatchesLedger() ? Reconciliation::Matched : rebuild();
    // The save holds an undo of the newest entry, and the journal was not written after it.
    if (Entry* newest = Newest();
        newest && game::Undoable(newest->kind) && WithoutEntry(journal.link, *newest) == now) {
        // Marked before the check, which skips undone entries. The mark need not be taken back on
        // failure, since rebuild throws the journal away.
        newest->undone = true;
        journal.link = now;
        if (JournalMatchesLedger()) return Reconciliation::UndoFound;
        return rebuild();
    }
    // The save holds records the journal lacks, after those it has.
    bool grown = now.lengths.size() == journal.link.lengths.size();
    // Lengths alone are compared; balances may differ, and the differences go into the added
    // entry.
    for (std::size_t k = 0; grown && k < now.lengths.size(); ++k) grown = now.lengths[k] >= journal.link.lengths[k];
    if (grown && JournalMatchesLedger()) {
        // The old link must still be in place here, as it tells which records are new.
        journal.entries.push_back(LedgerEntry(journal.entries.back().number + 1, journal.link, false));
        journal.link = now;
        return Reconciliation::LedgerAdded;
    }
    return rebuild();
}

}  // namespace game
