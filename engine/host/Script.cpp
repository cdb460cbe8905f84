/*
 * Turns script text into numbered commands with their words, in one pass over the lines that stops
 * at the first unclosed quote. Each line also keeps an escaped copy of itself, which error
 * messages print.
 */
#include "engine/host/Script.h"

#include <sstream>

namespace engine::host {

std::string EscapeControlBytes(const std::string& text) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        // Byte 0x1B becomes "\x1B"; bytes from 0x80 up pass unchanged, so UTF-8 text survives.
        if ((byte < 0x20 && c != '\t') || byte == 0x7F) {
            out += "\\x";
            out += HEX[byte >> 4];
            out += HEX[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out;
}

platform::Result<std::vector<ScriptLine>> ParseScript(const std::string& source) {
    std::vector<ScriptLine> lines;
    std::istringstream in(source);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        // Scripts with CRLF line ends would otherwise carry the '\r' into the last word.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::size_t start = raw.find_first_not_of(" \t");
        // Skipped lines have already been counted, so numbers match the file.
        if (start == std::string::npos || raw[start] == '#') continue;
        ScriptLine line;
        line.number = number;
        line.text = EscapeControlBytes(raw.substr(start));
        std::vector<std::string> words;
        std::size_t i = start;
        while (i < raw.size()) {
            if (raw[i] == ' ' || raw[i] == '\t') {
                ++i;
                continue;
            }
            std::string word;
            // A quote opens only at the start of a word, and "" yields an empty argument.
            if (raw[i] == '"') {
                ++i;
                bool closed = false;
                while (i < raw.size()) {
                    char c = raw[i++];
                    if (c == '"') {
                        closed = true;
                        break;
                    }
                    if (c == '\\' && i < raw.size()) {
                        char e = raw[i++];
                        // Any escaped character but n stands for itself, which covers \" and \\.
                        word += e == 'n' ? '\n' : e;
                    } else {
                        word += c;
                    }
                }
                if (!closed) {
                    return platform::Result<std::vector<ScriptLine>>::Failure("line " + std::to_string(number) +
                                                                              ": unclosed quote: " + line.text);
                }
            } else {
                while (i < raw.size() && raw[i] != ' ' && raw[i] != '\t') word += raw[i++];
            }
            words.push_back(word);
        }
        // There is at least one word, because raw[start] is not blank.
        line.command = words.front();
        line.args.assign(words.begin() + 1, words.end());
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace engine::host
