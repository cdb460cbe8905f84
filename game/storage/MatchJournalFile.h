#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/platform/Result.h"
#include "game/core/MatchJournal.h"

namespace game {

// "matchJournal.json", the match journal beside the saved match, written atomically like it:
// {"format":1,
//  "link":{"lengths":[N0,N1,...],"balances":[[id,money],...]},
//  "entries":[{"number","time","kind", details when set: "player","otherPlayer","amount","profession",
//              "bonusPlayed","bonusSalary","bonusCatch","givers":[id...],"replacedList":[RECORD...],
//              "cardTitle","cardMovement", "records":[RECORD...],"balances":[[id,before,after],...],
//              "undone" when true}, ...]}
// RECORD is [list, position, transactionType, value, player, playerDestiny]. Reading is strict and bounded
// (file size, entries, records, text lengths, amounts within the bound of balances; an unknown or
// repeated key refused).
class MatchJournalFile {
public:
    static inline const std::string FILE_NAME = "matchJournal.json";
    static constexpr int FORMAT = 1;
    static constexpr std::size_t MAX_FILE_BYTES = 128u << 20;
    static constexpr std::size_t MAX_ENTRIES = 400000;
    static constexpr std::size_t MAX_RECORDS = 1000000;  // over all entries
    static constexpr std::size_t MAX_TEXT = 256;         // bytes of a profession or a card title
    static constexpr std::int64_t MAX_INDEX = 1000000;   // list numbers, positions, player ids

    // The journal of the data folder's match.
    static std::string Path();
    // The journal that belongs beside the saved match at `savePath` (its folder).
    static std::string PathBeside(const std::string& savePath);

    static std::string ToText(const MatchJournal::Contents& contents);
    static engine::platform::Result<MatchJournal::Contents> FromText(std::string_view text);
    static nlohmann::ordered_json EntryJson(const MatchJournal::Entry& entry);

    static engine::platform::Status Write(const std::string& path, const MatchJournal::Contents& contents);
    // A missing file is a failure too: check Exists first.
    static engine::platform::Result<MatchJournal::Contents> Read(const std::string& path);
};

}  // namespace game
