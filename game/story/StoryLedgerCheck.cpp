/*
 * Checks a finished match's story against sums taken separately from the saved game. Snapshot
 * reads the save file and keeps each player's totals in file-level state; Agrees later compares
 * them with the story StoryRecorder finished last and reports the first difference. Snapshot has
 * to run first, in the same process. Handles maps the script's words to these two calls.
 */
#include "game/story/StoryLedgerCheck.h"

#include <map>

#include "game/core/MoneyMath.h"
#include "game/storage/ManagerStorage.h"
#include "game/story/StoryRecorder.h"

namespace game {

namespace {

using engine::platform::Status;

// One player's records in the saved file, summed by type.
struct LedgerSums {
    std::int64_t balance = 0;
    std::int32_t salaries = 0;
    std::int64_t salarySum = 0;
    std::int32_t giftsGiven = 0;
    std::int64_t giftsGivenSum = 0;
    std::int32_t giftsReceived = 0;
    std::int64_t giftsReceivedSum = 0;
    // Received minus paid, for the bank and other players together; salaries and gifts stay in
    // their own sums.
    std::int64_t bankAndTransfersNet = 0;
};

// Colour is the key that a saved player and a story player have in common here. Two saved players
// of one colour would share an entry, and the comparison of player counts in Agrees would then
// differ.
std::map<std::int32_t, LedgerSums> snapshot;  // by colour
// Tells a snapshot of no players from none at all.
bool taken = false;

Status Differs(const std::string& who, const char* what, std::int64_t story, std::int64_t ledger) {
    return Status::Failure(who + ": " + what + " is " + std::to_string(story) + " in the story, " +
                           std::to_string(ledger) + " in the ledger");
}

}  // namespace

Status StoryLedgerCheck::Snapshot() {
    auto saved = ManagerStorage::ReadSaveFile(ManagerStorage::SavedGamePath());
    if (!saved) return Status::Failure("the saved match cannot be read: " + saved.Error());
    // Cleared only once the file has been read, so a failed read leaves an earlier snapshot as it
    // was.
    snapshot.clear();
    using Type = Transaction::TransactionType;
    for (const PlayerModel& player : saved.Value().players) {
        LedgerSums sums;
        sums.balance = player.money;
        // The id serves as index into the saved record lists. A negative id becomes a huge number
        // and fails the bounds check, leaving the player with his balance and no records.
        const auto id = static_cast<std::size_t>(player.id);
        if (id < saved.Value().transactions.size())
            for (const TransactionModel& record : saved.Value().transactions[id]) {
                const std::int64_t v = record.valuePrice;
                switch (static_cast<Type>(record.transactionType)) {
                    case Type::ReceiveSalary:
                        ++sums.salaries;
                        sums.salarySum += v;
                        break;
                    case Type::PayGift:
                        ++sums.giftsGiven;
                        sums.giftsGivenSum += v;
                        break;
                    case Type::ReceiveGift:
                        ++sums.giftsReceived;
                        sums.giftsReceivedSum += v;
                        break;
                    case Type::PayBank:
                    case Type::PayPlayer: sums.bankAndTransfersNet -= v; break;
                    case Type::ReceiveBank:
                    case Type::ReceivePlayer: sums.bankAndTransfersNet += v; break;
                    default: break;
                }
            }
        snapshot[player.pinColorEnum] = sums;
    }
    taken = true;
    return engine::platform::Success();
}

Status StoryLedgerCheck::Agrees() {
    if (!taken) return Status::Failure("no ledger-snapshot was taken before the finish");
    const std::optional<MatchStory>& last = StoryRecorder::Last();
    if (!last) return Status::Failure("no match was finished");
    const MatchStory& story = *last;
    // Together with the lookup by colour below, this also notices a saved player whom the story
    // lacks.
    if (story.players.size() != snapshot.size())
        return Status::Failure("the story has " + std::to_string(story.players.size()) + " players, the ledger " +
                               std::to_string(snapshot.size()));
    for (std::size_t i = 0; i < story.players.size(); ++i) {
        const StoryPlayer& player = story.players[i];
        auto found = snapshot.find(static_cast<std::int32_t>(player.color));
        if (found == snapshot.end()) return Status::Failure(player.name + " is not in the saved match");
        const LedgerSums& ledger = found->second;
        const PlayerSummary& s = story.summaries[i];
        const std::vector<std::int64_t>& chart = story.balances[i];
        // The story keeps event cards apart, while the ledger side has one net sum, so they are
        // joined before comparing. Received 500 and 100, paid 200 and 50, with an event net of
        // -30, gives 320.
        const std::int64_t net = MoneyMath::Sub(MoneyMath::Add(s.receivedFromBank, s.transfersReceived),
                                                MoneyMath::Add(s.paidToBank, s.transfersPaid)) +
                                 s.eventNet;
        // A corrected story ends with a step for the corrections, so the saved balance belongs to
        // the one before: for 1500, 1700, 1650 that is 1700. Without corrections it is the last
        // step.
        const std::int64_t beforeCorrections = story.corrected && chart.size() >= 2 ? chart[chart.size() - 2]
                                                                                    : chart.back();
        // Counts widen to 64 bits so that one loop compares everything. In the last pair the
        // chart's end stands in the ledger's place, tying the stored final balance to the chart.
        struct Pair {
            const char* what;
            std::int64_t story, ledger;
        } pairs[] = {
            {"the salaries' count", s.salaryCount, ledger.salaries},
            {"the salaries' sum", s.salarySum, ledger.salarySum},
            {"the gifts given", s.giftsGivenCount, ledger.giftsGiven},
            {"the gifts given's sum", s.giftsGiven, ledger.giftsGivenSum},
            {"the gifts received", s.giftsReceivedCount, ledger.giftsReceived},
            {"the gifts received's sum", s.giftsReceived, ledger.giftsReceivedSum},
            {"the net with the bank and the players", net, ledger.bankAndTransfersNet},
            {"the chart before the corrections", beforeCorrections, ledger.balance},
            {"the chart's end", chart.back(), MoneyMath::Add(ledger.balance, s.corrections)},
            {"the final balance", player.finalBalance, chart.back()},
        };
        // The first unequal pair ends the check, so the order of the table decides which
        // difference is reported.
        for (const Pair& pair : pairs)
            if (pair.story != pair.ledger) return Differs(player.name, pair.what, pair.story, pair.ledger);
    }
    return engine::platform::Success();
}

// `result` is written only when true is returned. A true result means the words were recognised,
// not that the check passed.
bool StoryLedgerCheck::Handles(const std::vector<std::string>& words, Status& result) {
    if (words.size() != 1) return false;
    if (words[0] == "ledger-snapshot") {
        result = Snapshot();
        return true;
    }
    if (words[0] == "story-agrees") {
        result = Agrees();
        return true;
    }
    return false;
}

}  // namespace game
