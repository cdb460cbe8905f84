#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace engine::platform {

// The plain debug log, without levels. Each line goes to SDL_Log (stderr on a desktop, the system
// log on a phone) and is kept in a bounded in-memory list that tests and the script runner read.
class Log {
public:
    static constexpr std::size_t MAX_LINES = 1000;

    static void Write(std::string_view line);

    // The most recent lines, oldest first (at most MAX_LINES).
    static const std::deque<std::string>& Lines();
    // True when some kept line equals `line`.
    static bool Contains(std::string_view line);
    static void Clear();

    // Whether lines are also written out (on by default; quiet runs turn it off).
    static void SetEcho(bool echo);
};

}  // namespace engine::platform
