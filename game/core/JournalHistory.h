#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/core/JournalText.h"
#include "game/core/MatchJournal.h"

namespace game {

// The rows of the match's history, oldest first: one per journal entry, and one per ledger record of an
// entry without details (a Ledger entry).
class JournalHistory {
public:
    struct Row {
        std::int64_t number = 0;
        std::string time;  // "HH:mm"
        MatchJournal::Kind kind = MatchJournal::Kind::Ledger;
        std::string sentence;
        bool undone = false;
        bool withoutDetails = false;
        std::vector<std::int32_t> players;  // the ids of the players involved, in roster order
    };

    static std::vector<Row> Rows(const MatchJournal::Contents& journal, const JournalText::Roster& roster);
    // The row as the command line prints it: "12 10:05 Ana pagou $ 500 ao banco (desfeito)".
    static std::string Line(const Row& row);
};

}  // namespace game
