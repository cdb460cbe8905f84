#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/core/MyUtil.h"
#include "game/core/Player.h"
#include "game/story/StoryMovement.h"

namespace game {

// One player of a finished match.
struct StoryPlayer {
    std::int32_t id = 0;
    std::string name;
    MyUtil::ColorPinType color = MyUtil::ColorPinType::Red;
    std::int64_t finalBalance = 0;

    // As a roster player (his colours from `color`), for what shows a player's swatch.
    Player AsPlayer() const;
};

// Where one player's money came from and went over a match.
struct PlayerSummary {
    std::int32_t salaryCount = 0;
    std::int64_t salarySum = 0;
    std::int32_t bonusCount = 0;  // salaries paid through the bonus game
    std::int64_t bonusNet = 0;    // what the bonus game paid beyond the plain salary (negative: less)
    std::int32_t giftsGivenCount = 0;
    std::int64_t giftsGiven = 0;
    std::int32_t giftsReceivedCount = 0;
    std::int64_t giftsReceived = 0;
    std::int64_t paidToBank = 0;
    std::int64_t receivedFromBank = 0;
    std::int64_t transfersPaid = 0;
    std::int64_t transfersReceived = 0;
    std::int32_t eventCards = 0;
    std::int64_t eventNet = 0;
    std::int32_t resets = 0;
    std::int64_t corrections = 0;  // the final balance's
    std::int64_t highest = 0;
    std::int64_t highestStep = 0;  // the step of the chart where it was first reached
    std::string highestTime;       // and when ("" when unknown)

    friend bool operator==(const PlayerSummary&, const PlayerSummary&) = default;
};

// The story of a finished match: its players ranked by final balance, each one's balance after every
// movement (the chart), and a summary per player. Step 0 is the start; step k the balances after the
// k-th movement that was not undone; when the final balance's corrections changed anything, one more
// step holds the corrected balances.
class MatchStory {
public:
    std::string startTime;  // "yyyy-MM-ddTHH:mm:ss", or "" when unknown
    std::string endTime;
    std::vector<StoryPlayer> players;                 // highest final balance first
    std::vector<std::vector<std::int64_t>> balances;  // per player (as `players`), per step
    std::vector<PlayerSummary> summaries;             // per player (as `players`)
    std::int64_t movements = 0;                       // the movements the chart shows (steps − 1, corrections aside)
    bool corrected = false;                           // the last step holds the corrections

    // `players` with their final (corrected) balances; `movements` in order, entry 0 the start (undone ones
    // left out by the caller). A movement may name a player outside the roster: it is ignored for him.
    static MatchStory Build(const std::vector<StoryPlayer>& players, const std::vector<StoryMovement>& movements,
                            const std::string& endTime);

    std::size_t Steps() const { return balances.empty() ? 0 : balances.front().size(); }
    // The index in `players` of that id, or -1.
    int IndexOf(std::int32_t id) const;
    // Minutes from start to end, or -1 when a time is unknown.
    std::int64_t DurationMinutes() const;
};

}  // namespace game
