/*
 * Works out a finished match's ranking, chart and summaries from its recorded movements. Build
 * ranks the players first, because `players`, `balances` and `summaries` share one index, then
 * walks the movements in order. Each movement feeds the summaries by its kind and moves the
 * running balances by its differences, and one step is added to every player's line. Whatever
 * separates the running balances from the final ones at the end counts as corrections and gets a
 * step of its own.
 */
#include "game/story/MatchStory.h"

#include <algorithm>
#include <cstdio>

#include "game/core/MoneyMath.h"

namespace game {

namespace {

using Kind = StoryMovement::Kind;
using Type = Transaction::TransactionType;

// Minutes since 1970-01-01 of "yyyy-MM-ddTHH:mm:ss" (seconds ignored), or -1.
std::int64_t MinutesOf(const std::string& time) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // All six numbers must be there, so an empty text or a date without a time gives -1. The
    // seconds are read only for this check.
    if (std::sscanf(time.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d", &year, &month, &day, &hour, &minute, &second) != 6)
        return -1;
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59) return -1;
    // Days from the civil date (proleptic Gregorian).
    const int y = year - (month <= 2 ? 1 : 0);
    // Years are counted from March, which puts the leap day at the end of the year, and grouped
    // into eras of 400 years, or 146097 days. The -399 makes the division round down for negative
    // years.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    // Days since 1 March: March counts as month 0 and January as 10, so 1 January gives (153 * 10
    // + 2) / 5 = 306. For 1970-01-01 the year is 1969, era 4, year 369 of it, `doe` is 135080, and
    // 4 * 146097 + 135080 - 719468 = 0.
    const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const std::int64_t days = static_cast<std::int64_t>(era) * 146097 + doe - 719468;
    return days * 1440 + hour * 60 + minute;
}

// A ledger record's share of the summary (records of movements without details).
void AddRecord(PlayerSummary& summary, const StoryMovement::Record& record) {
    // The direction lies in the type: payments and receipts go to separate totals, and each value
    // is added as it stands. Types without a case leave the summary unchanged.
    switch (record.type) {
        case Type::PayBank: summary.paidToBank = MoneyMath::Add(summary.paidToBank, record.value); break;
        case Type::ReceiveBank:
            summary.receivedFromBank = MoneyMath::Add(summary.receivedFromBank, record.value);
            break;
        case Type::PayPlayer: summary.transfersPaid = MoneyMath::Add(summary.transfersPaid, record.value); break;
        case Type::ReceivePlayer:
            summary.transfersReceived = MoneyMath::Add(summary.transfersReceived, record.value);
            break;
        case Type::PayGift:
            ++summary.giftsGivenCount;
            summary.giftsGiven = MoneyMath::Add(summary.giftsGiven, record.value);
            break;
        case Type::ReceiveGift:
            ++summary.giftsReceivedCount;
            summary.giftsReceived = MoneyMath::Add(summary.giftsReceived, record.value);
            break;
        case Type::ReceiveSalary:
            ++summary.salaryCount;
            summary.salarySum = MoneyMath::Add(summary.salarySum, record.value);
            break;
        default: break;
    }
}

}  // namespace

Player StoryPlayer::AsPlayer() const {
    return Player(id, name, finalBalance, MyUtil::GetColorByEnum(color), MyUtil::GetDisabledColorByEnum(color), color);
}

int MatchStory::IndexOf(std::int32_t id) const {
    // With a repeated id the first entry wins. Build relies on -1 to pass over players outside the
    // roster.
    for (std::size_t i = 0; i < players.size(); ++i)
        if (players[i].id == id) return static_cast<int>(i);
    return -1;
}

std::int64_t MatchStory::DurationMinutes() const {
    const std::int64_t start = MinutesOf(startTime), end = MinutesOf(endTime);
    // An end before the start also counts as unknown, so -1 is the only negative result.
    if (start < 0 || end < 0 || end < start) return -1;
    return end - start;
}

MatchStory MatchStory::Build(const std::vector<StoryPlayer>& roster, const std::vector<StoryMovement>& movements,
                             const std::string& endTime) {
    MatchStory story;
    story.players = roster;
    // Must come before anything is stored by index. The stable sort keeps players with equal
    // balances in the roster's order.
    std::stable_sort(story.players.begin(), story.players.end(),
                     [](const StoryPlayer& a, const StoryPlayer& b) { return a.finalBalance > b.finalBalance; });
    story.endTime = endTime;
    if (!movements.empty()) story.startTime = movements.front().time;
    const std::size_t count = story.players.size();
    story.balances.assign(count, {});
    story.summaries.assign(count, {});
    std::vector<std::int64_t> now(count, 0);
    // The running balances begin at what entry 0 left behind; a player it does not mention begins
    // at 0.
    for (const auto& balance : movements.empty() ? std::vector<StoryMovement::Balance>{} : movements.front().balances)
        if (int i = story.IndexOf(balance.player); i >= 0) now[static_cast<std::size_t>(i)] = balance.after;

    // Appends the running balances as one step to every line, which keeps all lines equally long.
    // `at` is the index of the step being added.
    auto step = [&](const std::string& time) {
        const auto at = static_cast<std::int64_t>(story.balances.empty() ? 0 : story.balances.front().size());
        for (std::size_t i = 0; i < count; ++i) {
            story.balances[i].push_back(now[i]);
            PlayerSummary& summary = story.summaries[i];
            // Step 0 is taken unconditionally, since a balance that stays negative would never
            // exceed the default 0. The strict comparison keeps the first time a peak was reached:
            // for -50, -20, -20 the highest is -20 at step 1.
            if (at == 0 || now[i] > summary.highest) {
                summary.highest = now[i];
                summary.highestStep = at;
                summary.highestTime = time;
            }
        }
    };
    auto summaryOf = [&](std::int32_t id) -> PlayerSummary* {
        const int i = story.IndexOf(id);
        return i < 0 ? nullptr : &story.summaries[static_cast<std::size_t>(i)];
    };
    auto gainOf = [](const StoryMovement& movement, std::int32_t id) {
        std::int64_t gain = 0;
        // Adds up all entries of the player, as one movement may list him more than once.
        for (const auto& balance : movement.balances)
            if (balance.player == id) gain = MoneyMath::Add(gain, MoneyMath::Sub(balance.after, balance.before));
        return gain;
    };

    step(story.startTime);
    // The loop below starts at entry 1, so records carried by the opening entry are counted here.
    // Their effect on the money is already in the starting balances.
    if (!movements.empty() && movements.front().kind == Kind::Ledger)
        for (const auto& record : movements.front().records)
            if (PlayerSummary* summary = summaryOf(record.player)) AddRecord(*summary, record);
    std::string lastCard;  // a receive-from-everyone card is one entry per payer: one card for its receiver
    for (std::size_t m = 1; m < movements.size(); ++m) {
        const StoryMovement& movement = movements[m];
        std::string card;
        switch (movement.kind) {
            case Kind::PayBank:
                if (auto* s = summaryOf(movement.player))
                    s->paidToBank = MoneyMath::Add(s->paidToBank, movement.amount);
                break;
            case Kind::ReceiveBank:
                if (auto* s = summaryOf(movement.player))
                    s->receivedFromBank = MoneyMath::Add(s->receivedFromBank, movement.amount);
                break;
            case Kind::Transfer:
                if (auto* s = summaryOf(movement.player))
                    s->transfersPaid = MoneyMath::Add(s->transfersPaid, movement.amount);
                if (auto* s = summaryOf(movement.otherPlayer))
                    s->transfersReceived = MoneyMath::Add(s->transfersReceived, movement.amount);
                break;
            case Kind::Salary:
                if (auto* s = summaryOf(movement.player)) {
                    ++s->salaryCount;
                    s->salarySum = MoneyMath::Add(s->salarySum, movement.amount);
                    // The whole amount is already in the salary sum; only the difference goes
                    // here. 300 paid against a plain salary of 200 adds 300 to `salarySum` and 100
                    // to `bonusNet`.
                    if (movement.bonusPlayed) {
                        ++s->bonusCount;
                        s->bonusNet = MoneyMath::Add(s->bonusNet,
                                                     MoneyMath::Sub(movement.amount, movement.plainSalary));
                    }
                }
                break;
            case Kind::Gifts:
                if (auto* s = summaryOf(movement.player)) {
                    ++s->giftsReceivedCount;
                    // `amount` is what each giver is charged in the loop below, so the receiver's
                    // total is taken from his balance: with three givers of 10 and a balance up by
                    // 30, he gets 30 and each giver's total grows by 10.
                    s->giftsReceived = MoneyMath::Add(s->giftsReceived, gainOf(movement, movement.player));
                }
                for (std::int32_t giver : movement.givers)
                    if (auto* s = summaryOf(giver)) {
                        ++s->giftsGivenCount;
                        s->giftsGiven = MoneyMath::Add(s->giftsGiven, movement.amount);
                    }
                break;
            case Kind::ResetLife:
                if (auto* s = summaryOf(movement.player)) ++s->resets;
                break;
            case Kind::EventCard: {
                // Only a card that moves money between players gets a key, made of its title and
                // receiver. An empty key never matches, so other cards count each time.
                card = movement.cardMovement == Kind::Transfer
                           ? movement.cardTitle + "\n" + std::to_string(movement.otherPlayer)
                           : std::string();
                for (const auto& balance : movement.balances) {
                    PlayerSummary* s = summaryOf(balance.player);
                    if (!s) continue;
                    s->eventNet = MoneyMath::Add(s->eventNet, MoneyMath::Sub(balance.after, balance.before));
                    // Three payers of one card are three movements in a row with the same key: the
                    // receiver counts one card, each payer counts his own, and `eventNet` still
                    // adds every difference.
                    const bool sameCard = !card.empty() && card == lastCard && balance.player == movement.otherPlayer;
                    if (!sameCard) ++s->eventCards;
                }
                break;
            }
            case Kind::Ledger:
            case Kind::Start:
                for (const auto& record : movement.records)
                    if (PlayerSummary* s = summaryOf(record.player)) AddRecord(*s, record);
                break;
        }
        // Set for every kind of movement. Anything in between leaves it empty or different, so the
        // same card drawn again later counts as a new one.
        lastCard = card;
        // A movement's balances are those of the players it touched; the others keep theirs. What it did is
        // after − before (a balance corrected before it holds the correction in both): the corrections stay
        // for the last step. A reset of life replaces the balance, whatever it was.
        for (const auto& balance : movement.balances) {
            const int i = story.IndexOf(balance.player);
            if (i < 0) continue;
            std::int64_t& line = now[static_cast<std::size_t>(i)];
            // A player at 100 in the chart whose movement says 150 before and 200 after moves to
            // 150; the other 50 show up as a correction at the end. Only the player whose life is
            // reset takes the new balance directly, others touched by that movement go by the
            // difference.
            if (movement.kind == Kind::ResetLife && balance.player == movement.player)
                line = balance.after;
            else
                line = MoneyMath::Add(line, MoneyMath::Sub(balance.after, balance.before));
        }
        ++story.movements;
        step(movement.time);
    }
    // All differences are taken before the running balances are overwritten below. One player's
    // correction is enough to set the flag.
    for (std::size_t i = 0; i < count; ++i) {
        story.summaries[i].corrections = MoneyMath::Sub(story.players[i].finalBalance, now[i]);
        if (story.summaries[i].corrections != 0) story.corrected = true;
    }
    if (story.corrected) {
        // The extra step is added for everyone, corrected or not, so the lines stay equally long.
        // It can also set a new highest balance, dated with the match's end.
        for (std::size_t i = 0; i < count; ++i) now[i] = story.players[i].finalBalance;
        step(endTime);
    }
    return story;
}

}  // namespace game
