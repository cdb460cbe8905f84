#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Result.h"

namespace engine::host {

// One line of a test script: the command word and its arguments (quoted strings unquoted).
struct ScriptLine {
    int number = 0;
    std::string command;
    std::vector<std::string> args;
    std::string text;  // the line as written, for messages: control bytes escaped as \xNN
};

// `text` with its control bytes (but tabs) written as \xNN, safe to echo on a terminal.
std::string EscapeControlBytes(const std::string& text);

// Splits a script into lines. Blank lines and lines starting with '#' are skipped. Arguments are
// separated by spaces; "double quotes" hold spaces and the escapes \" \\ \n. A bad line is an error
// "line N: ...".
platform::Result<std::vector<ScriptLine>> ParseScript(const std::string& source);

}  // namespace engine::host
