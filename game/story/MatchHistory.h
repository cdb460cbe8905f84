#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/platform/Result.h"
#include "game/story/MatchStory.h"

namespace game {

// The finished matches, "matchHistory.json" in the data folder: the newest KEPT_MATCHES stories, oldest
// first, each with its date, players, ranking, chart and summary. Written atomically (the old list or the
// new one, never a part). A file that cannot be read is moved aside ("matchHistory.json.damaged-DATE-TIME")
// and a new list begins; what the app stores never fails silently.
class MatchHistory {
public:
    template <class T>
    using Result = engine::platform::Result<T>;
    using Status = engine::platform::Status;

    static inline const std::string FILE_NAME = "matchHistory.json";
    static inline const std::string DAMAGED_KIND = "damaged";
    static constexpr std::size_t KEPT_MATCHES = 50;
    // Bounds of what is read: the file, and a story's chart (longer charts are thinned when stored).
    static constexpr std::size_t MAX_FILE_BYTES = 32u * 1024u * 1024u;
    static constexpr std::size_t MAX_STEPS = 1000;
    static constexpr std::size_t MAX_NAME_BYTES = 256;
    static constexpr std::size_t MAX_PLAYERS = 6;

    static std::string Path();

    // The list in the file (oldest first); none when there is no file. A damaged file is an error.
    static Result<std::vector<MatchStory>> Read(const std::string& path);
    // The data folder's list; a damaged file is moved aside first (the list is then empty), and the
    // move is told through `note` when given.
    static Result<std::vector<MatchStory>> Load(std::string* note = nullptr);
    // Adds a finished match (its chart thinned to MAX_STEPS) and keeps the newest KEPT_MATCHES.
    static Status Append(const MatchStory& story);
    // Empties the list (the file then holds none).
    static Status Clear();

    static nlohmann::ordered_json ToJson(const std::vector<MatchStory>& stories);
    static Result<std::vector<MatchStory>> FromJson(const nlohmann::json& json);
    // The story with at most MAX_STEPS steps: the first, the last and evenly spaced ones between.
    static MatchStory Thinned(const MatchStory& story);

private:
    static Status Write(const std::string& path, const std::vector<MatchStory>& stories);
};

}  // namespace game
