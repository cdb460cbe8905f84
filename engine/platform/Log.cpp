/*
 * Keeps the latest log lines in memory, dropping the oldest beyond MAX_LINES, and echoes each new
 * line to SDL unless echo is off.
 */
#include "engine/platform/Log.h"

#include <SDL.h>

#include <algorithm>

namespace engine::platform {

namespace {

struct LogState {
    std::deque<std::string> lines;
    bool echo = true;
};

LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

void Log::Write(std::string_view line) {
    auto& state = State();
    // The length is passed explicitly because a string_view need not end in a null character.
    if (state.echo) SDL_Log("%.*s", static_cast<int>(line.size()), line.data());
    state.lines.emplace_back(line);
    while (state.lines.size() > MAX_LINES) state.lines.pop_front();
}

const std::deque<std::string>& Log::Lines() { return State().lines; }

bool Log::Contains(std::string_view line) {
    auto& lines = State().lines;
    // Matches a whole stored line, not a part of one.
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

void Log::Clear() { State().lines.clear(); }

void Log::SetEcho(bool echo) { State().echo = echo; }

}  // namespace engine::platform
