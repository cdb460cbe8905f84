#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Result.h"
#include "game/core/MatchJournal.h"
#include "game/story/MatchStory.h"
#include "game/story/StoryMovement.h"

namespace game {

// The story of the running match (MyUtil's roster with its corrected balances) at its finish, kept for the
// game over's "VER A PARTIDA" and added to the past matches.
class StoryRecorder {
public:
    // The local time now, "yyyy-MM-ddTHH:mm:ss"; tests replace it.
    static std::function<std::string()> clock;

    // The movements of the running match, in order, entry 0 the start: its journal's, or its ledger's when
    // it has no journal.
    static std::vector<StoryMovement> Movements();
    // The movements of journal entries (undone ones left out).
    static std::vector<StoryMovement> FromJournal(const std::vector<MatchJournal::Entry>& entries);
    // The movements of a ledger whose order is not known (a match without a journal): entry 0 the initial
    // money of each list, then each player's later records, one step for every player's k-th record.
    static std::vector<StoryMovement> FromLedger();
    // The story of the running match, ending now.
    static MatchStory OfRunningMatch();
    // Builds the story of the match being finished, keeps it as Last() and adds it to the past matches.
    static engine::platform::Status Finish();
    // The story of the match finished last in this run (none before).
    static const std::optional<MatchStory>& Last();
    static void Reset();

    static std::string Now();

private:
    static std::optional<MatchStory> last;
};

}  // namespace game
