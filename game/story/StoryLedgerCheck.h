#pragma once

#include <string>
#include <vector>

#include "engine/platform/Result.h"

namespace game {

// The end-to-end scripts' check that a finished match's story agrees with its ledger, computed apart from
// the story: `expect-saved ledger-snapshot` (before the finish) sums the saved file's records per player
// by type; `expect-saved story-agrees` (after it) compares them and the saved balances with the story of
// the match finished last: salaries and gifts (counts and sums) one for one; the money moved with the bank
// and between players, event cards included, as one net sum; the chart's step before the corrections at
// the saved balance and its last step at the corrected one.
class StoryLedgerCheck {
public:
    static engine::platform::Status Snapshot();
    static engine::platform::Status Agrees();
    // The script's words after "expect-saved": one of the two forms, or false when they are not.
    static bool Handles(const std::vector<std::string>& words, engine::platform::Status& result);
};

}  // namespace game
