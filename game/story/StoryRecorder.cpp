/*
 * Turns a match into a MatchStory at its finish. The movements come from the match journal when it
 * has entries and are otherwise rebuilt from the ledger lists, and both routes yield the same
 * StoryMovement form. OfRunningMatch joins them with the roster's present balances and the time
 * read through clock, and Finish keeps the result before handing it to the match history. The
 * clock and the kept story are static, so they outlive a match until Reset or the next Finish.
 */
#include "game/story/StoryRecorder.h"

#include <algorithm>
#include <ctime>

#include "game/core/MatchJournal.h"
#include "game/core/MoneyMath.h"
#include "game/core/MyUtil.h"
#include "game/core/Player.h"
#include "game/story/MatchHistory.h"

namespace game {

std::function<std::string()> StoryRecorder::clock = StoryRecorder::Now;
std::optional<MatchStory> StoryRecorder::last;

std::string StoryRecorder::Now() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[24];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

std::vector<StoryMovement> StoryRecorder::FromLedger() {
    using Type = Transaction::TransactionType;
    std::vector<StoryMovement> movements;
    StoryMovement start;
    start.kind = StoryMovement::Kind::Start;
    // One running balance per ledger list, indexed like the lists. Slot 0 stays unused: the loops
    // start at 1 and take the list index as the player's id.
    std::vector<std::int64_t> balances(MyUtil::transactions.size(), 0);
    std::size_t longest = 0;
    for (std::size_t list = 1; list < MyUtil::transactions.size(); ++list) {
        const auto& records = MyUtil::transactions[list];
        longest = std::max(longest, records.size());
        if (!records.empty() && records.front().transactionType == Type::InitialMoney)
            balances[list] = records.front().valuePrice;
        start.balances.push_back({static_cast<std::int32_t>(list), 0, balances[list]});
    }
    movements.push_back(std::move(start));
    // Record 0 went into the start, so a longest list of 3 records gives steps 1 and 2.
    for (std::size_t k = 1; k < longest; ++k) {
        StoryMovement step;
        step.number = static_cast<std::int64_t>(k);
        step.kind = StoryMovement::Kind::Ledger;
        for (std::size_t list = 1; list < MyUtil::transactions.size(); ++list) {
            const auto& records = MyUtil::transactions[list];
            // A shorter list has run out, so its player is absent from this step's balances and
            // records.
            if (k >= records.size()) continue;
            const Transaction& record = records[k];
            const std::int64_t before = balances[list];
            switch (record.transactionType) {
                case Type::InitialMoney: balances[list] = record.valuePrice; break;
                case Type::PayBank:
                case Type::PayPlayer:
                case Type::PayGift: balances[list] = MoneyMath::Sub(before, record.valuePrice); break;
                // Other types add: 1300 with a record of 200 becomes 1500. A new type that takes
                // money needs a case above.
                default: balances[list] = MoneyMath::Add(before, record.valuePrice); break;
            }
            const auto id = static_cast<std::int32_t>(list);
            step.balances.push_back({id, before, balances[list]});
            step.records.push_back({id, record.transactionType, record.valuePrice});
        }
        movements.push_back(std::move(step));
    }
    return movements;
}

namespace {

// Maps by name, so the two enums may be numbered differently. It serves both the entry's kind and
// the movement an event card made.
StoryMovement::Kind KindOf(MatchJournal::Kind kind) {
    using J = MatchJournal::Kind;
    using S = StoryMovement::Kind;
    switch (kind) {
        case J::InitialMoney: return S::Start;
        case J::PayBank: return S::PayBank;
        case J::ReceiveBank: return S::ReceiveBank;
        case J::Transfer: return S::Transfer;
        case J::Salary: return S::Salary;
        case J::Gifts: return S::Gifts;
        case J::ResetLife: return S::ResetLife;
        case J::EventCard: return S::EventCard;
        default: return S::Ledger;
    }
}

}  // namespace

std::vector<StoryMovement> StoryRecorder::FromJournal(const std::vector<MatchJournal::Entry>& entries) {
    std::vector<StoryMovement> movements;
    for (const MatchJournal::Entry& entry : entries) {
        // An undone movement changed nothing.
        if (entry.undone) continue;
        StoryMovement m;
        // The journal's number is kept, not renumbered: with entry 2 of 0 to 3 undone, the result
        // is numbered 0, 1, 3.
        m.number = entry.number;
        m.time = entry.time;
        m.kind = KindOf(entry.kind);
        m.player = entry.player;
        m.otherPlayer = entry.otherPlayer;
        m.amount = entry.amount;
        m.bonusPlayed = entry.bonusPlayed;
        m.plainSalary = entry.bonusSalary;
        m.givers = entry.givers;
        m.cardTitle = entry.cardTitle;
        m.cardMovement = KindOf(entry.cardMovement);
        for (const auto& balance : entry.balances)
            m.balances.push_back({balance.player, balance.before, balance.after});
        for (const auto& record : entry.records) m.records.push_back({record.player, record.type, record.value});
        movements.push_back(std::move(m));
    }
    return movements;
}

std::vector<StoryMovement> StoryRecorder::Movements() {
    // The journal of the match, when it has one; else the ledger alone.
    if (!MatchJournal::journal.entries.empty()) return FromJournal(MatchJournal::journal.entries);
    return FromLedger();
}

MatchStory StoryRecorder::OfRunningMatch() {
    std::vector<StoryPlayer> players;
    // The final balance is the roster's money, not a sum over the movements. Empty roster slots
    // are skipped.
    for (const auto& player : MyUtil::players)
        if (player) players.push_back({player->id, player->name, player->pinColorEnum, player->money});
    std::vector<StoryMovement> movements = Movements();
    const std::string end = clock();
    return MatchStory::Build(players, movements, end);
}

engine::platform::Status StoryRecorder::Finish() {
    // Kept before the history is written, so a failed Append still leaves the story in Last() and
    // the caller learns of the failure from the status.
    last = OfRunningMatch();
    return MatchHistory::Append(*last);
}

const std::optional<MatchStory>& StoryRecorder::Last() { return last; }

void StoryRecorder::Reset() {
    last.reset();
    // Undoes a replaced clock as well, so one test's fixed time does not reach the next.
    clock = Now;
}

}  // namespace game
