/*
 * Walks JSON text once from front to back and reports each token to a SAX handler as soon as it is
 * read. Reading a value goes down through first children until it meets a scalar or an empty
 * container, and a loop then handles the commas and closing brackets, using a stack of open
 * containers. One cursor and one string buffer are shared by all the steps, each step leaving the
 * cursor just after what it accepted. A false from any step ends the whole parse, so nothing is
 * rewound.
 */
#include "engine/serial/JsonSaxReader.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace engine::serial {

namespace {

using Sax = nlohmann::json_sax<nlohmann::json>;

// State of a single parse. It borrows both the text and the handler, so both must outlive Run.
class Reader {
public:
    Reader(std::string_view text, Sax& sax) : p(text.data()), end(text.data() + text.size()), sax(sax) {}

    // For [1,[]] Value opens the outer array and reports 1, the loop takes the comma, Value
    // reports the empty array whole, and the loop takes the last bracket and finds nothing open.
    bool Run() {
        if (end - p >= 3 && static_cast<unsigned char>(p[0]) == 0xEF && static_cast<unsigned char>(p[1]) == 0xBB &&
            static_cast<unsigned char>(p[2]) == 0xBF)
            p += 3;
        // Empty or blank text fails here, because Value needs at least one character after the
        // whitespace.
        if (!Value()) return false;
        // After each value: the next one of its container, the container's end, or the text's end.
        for (;;) {
            SkipWhitespace();
            // With no container open the single top-level value is complete, so anything but
            // whitespace before this point is refused. Bytes after a NUL are not looked at.
            if (open.empty()) return p == end || *p == '\0';  // a NUL ends the text, as for nlohmann
            if (p == end) return false;
            const char c = *p++;
            if (open.back() == '[') {
                if (c == ',') {
                    if (!Value()) return false;
                } else if (c == ']') {
                    // Once popped, the closed container counts as a finished value of its parent,
                    // which the next round continues.
                    open.pop_back();
                    if (!sax.end_array()) return false;
                } else {
                    return false;
                }
            } else {
                if (c == ',') {
                    // A key must follow the comma, so a trailing comma fails in Key; in an array
                    // it fails in Value, where the closing bracket is no start of a number.
                    if (!Key() || !Value()) return false;
                } else if (c == '}') {
                    open.pop_back();
                    if (!sax.end_object()) return false;
                } else {
                    return false;
                }
            }
        }
    }

private:
    const char* p;
    const char* end;
    Sax& sax;
    std::vector<char> open;  // '[' or '{' per open container, outermost first
    // Each use clears or overwrites it first, so its content lasts only until the next string, key
    // or float is read.
    std::string text;        // the string or key being read

    void SkipWhitespace() {
        while (p != end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) ++p;
    }

    // One value; a container is opened (and closed at once when empty), its contents read by Run.
    bool Value() {
        SkipWhitespace();
        if (p == end) return false;
        switch (*p) {
            case '{':
                ++p;
                // Checked before the start event and before the test for an empty container: with
                // 64 open, a 65th is refused even if it is empty.
                if (open.size() == JsonSaxReader::MAX_DEPTH) return false;
                if (!sax.start_object(static_cast<std::size_t>(-1))) return false;
                SkipWhitespace();
                if (p != end && *p == '}') {
                    ++p;
                    return sax.end_object();
                }
                // Pushed only now that the container is known to have content; an empty one has
                // already sent its end event and must not be closed again by Run.
                open.push_back('{');
                // Reading the first member here leaves Run only commas and closing brackets to
                // expect. The recursion goes one level deeper per container opened, so the depth
                // limit bounds the stack too.
                return Key() && Value();
            case '[':
                ++p;
                if (open.size() == JsonSaxReader::MAX_DEPTH) return false;
                if (!sax.start_array(static_cast<std::size_t>(-1))) return false;
                SkipWhitespace();
                if (p != end && *p == ']') {
                    ++p;
                    return sax.end_array();
                }
                open.push_back('[');
                return Value();
            case '"': ++p; return String() && sax.string(text);
            case 't': return Word("true") && sax.boolean(true);
            case 'f': return Word("false") && sax.boolean(false);
            case 'n': return Word("null") && sax.null();
            // Every other character lands here, stray punctuation included, and Number refuses
            // what does not start with a minus or a digit.
            default: return Number();
        }
    }

    // A key and its colon.
    bool Key() {
        SkipWhitespace();
        if (p == end || *p != '"') return false;
        ++p;
        // The handler gets the key before the member's value can overwrite the buffer. Repeated
        // keys are passed on as they come.
        if (!String() || !sax.key(text)) return false;
        SkipWhitespace();
        if (p == end || *p != ':') return false;
        ++p;
        return true;
    }

    bool Word(std::string_view word) {
        // The length is compared first so that the view stays inside the text. A longer word such
        // as truex passes here and fails in Run at the x.
        if (static_cast<std::size_t>(end - p) < word.size() || std::string_view(p, word.size()) != word) return false;
        p += word.size();
        return true;
    }

    // The rest of a string after its opening quote, into `text`.
    bool String() {
        text.clear();
        for (;;) {
            // Plain ASCII is gathered as a run and appended in one go; the loop stops only at
            // bytes that need a decision.
            const char* run = p;
            while (p != end) {
                const auto c = static_cast<unsigned char>(*p);
                if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
                ++p;
            }
            text.append(run, p);
            if (p == end) return false;
            const auto c = static_cast<unsigned char>(*p);
            if (c == '"') {
                ++p;
                return true;
            }
            if (c < 0x20) return false;
            if (c >= 0x80) {
                if (!Utf8Sequence()) return false;
                continue;
            }
            ++p;  // the backslash
            if (!Escape()) return false;
        }
    }

    // One multi-byte UTF-8 sequence (RFC 3629: no overlong forms, no surrogates, up to U+10FFFF).
    bool Utf8Sequence() {
        const auto lead = static_cast<unsigned char>(*p);
        int more = 0;
        // The narrowed second byte is what rules out bad code points: E0 80 80 would be an
        // overlong form, ED A0 80 the surrogate U+D800, and F4 90 80 80 lies above U+10FFFF.
        unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        // The sequence needs more + 1 bytes, so with more = 2 and two bytes left it is cut off and
        // refused.
        if (end - p <= more) return false;
        for (int i = 1; i <= more; ++i) {
            const auto c = static_cast<unsigned char>(p[i]);
            if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF)) return false;
        }
        text.append(p, static_cast<std::size_t>(more + 1));
        p += more + 1;
        return true;
    }

    // An escape after its backslash.
    bool Escape() {
        if (p == end) return false;
        const char c = *p++;
        switch (c) {
            case '"': text += '"'; return true;
            case '\\': text += '\\'; return true;
            case '/': text += '/'; return true;
            case 'b': text += '\b'; return true;
            case 'f': text += '\f'; return true;
            case 'n': text += '\n'; return true;
            case 'r': text += '\r'; return true;
            case 't': text += '\t'; return true;
            case 'u': break;
            default: return false;
        }
        std::uint32_t code = 0;
        if (!Hex(code)) return false;
        if (code >= 0xDC00 && code <= 0xDFFF) return false;  // a low surrogate first
        if (code >= 0xD800 && code <= 0xDBFF) {
            std::uint32_t second = 0;
            if (end - p < 2 || p[0] != '\\' || p[1] != 'u') return false;
            p += 2;
            if (!Hex(second) || second < 0xDC00 || second > 0xDFFF) return false;
            // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600,
            // written below as F0 9F 98 80.
            code = 0x10000 + ((code - 0xD800) << 10) + (second - 0xDC00);
        }
        if (code < 0x80) {
            text += static_cast<char>(code);
        } else if (code < 0x800) {
            // For example E9 gives C3 A9: the upper bits 3 go into the lead byte, the low six bits
            // 0x29 into the second.
            text += static_cast<char>(0xC0 | (code >> 6));
            text += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            text += static_cast<char>(0xE0 | (code >> 12));
            text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            text += static_cast<char>(0xF0 | (code >> 18));
            text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (code & 0x3F));
        }
        return true;
    }

    // Adds four digits to what `code` holds, so the caller must pass it as 0; 00e9 ends as 14 * 16
    // + 9 = 233.
    bool Hex(std::uint32_t& code) {
        if (end - p < 4) return false;
        for (int i = 0; i < 4; ++i) {
            const char c = *p++;
            std::uint32_t digit;
            if (c >= '0' && c <= '9')
                digit = static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f')
                digit = static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                digit = static_cast<std::uint32_t>(c - 'A' + 10);
            else
                return false;
            code = code * 16 + digit;
        }
        return true;
    }

    static bool Digit(char c) { return c >= '0' && c <= '9'; }

    // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
    bool Number() {
        const char* start = p;
        // Reading *p needs no check, since Value has made sure that a character is left.
        const bool negative = *p == '-';
        if (negative) ++p;
        if (p == end || !Digit(*p)) return false;
        // A leading zero stands alone: for 012 the number ends after the 0, and Run then refuses
        // the 1.
        if (*p == '0') {
            ++p;
        } else {
            while (p != end && Digit(*p)) ++p;
        }
        bool whole = true;
        if (p != end && *p == '.') {
            whole = false;
            ++p;
            if (p == end || !Digit(*p)) return false;
            while (p != end && Digit(*p)) ++p;
        }
        if (p != end && (*p == 'e' || *p == 'E')) {
            whole = false;
            ++p;
            if (p != end && (*p == '+' || *p == '-')) ++p;
            if (p == end || !Digit(*p)) return false;
            while (p != end && Digit(*p)) ++p;
        }
        // A conversion that overflows falls through to the double below: 18446744073709551616 is
        // one too large for 64 bits and arrives as a float. A minus sign selects the signed type,
        // so -0 is reported as the integer 0.
        if (whole) {
            if (negative) {
                std::int64_t v = 0;
                if (auto [q, ec] = std::from_chars(start, p, v); ec == std::errc() && q == p)
                    return sax.number_integer(v);
            } else {
                std::uint64_t v = 0;
                if (auto [q, ec] = std::from_chars(start, p, v); ec == std::errc() && q == p)
                    return sax.number_unsigned(v);
            }
        }
        double v = 0.0;
        auto [q, ec] = std::from_chars(start, p, v);
        if (ec != std::errc() || q != p || !std::isfinite(v)) return false;
        // The handler also receives the number as it was spelled in the text.
        text.assign(start, p);
        return sax.number_float(v, text);
    }
};

}  // namespace

// Each call starts from a fresh Reader, so nothing carries over. The handler may have received
// events before a false comes back, and what it built by then is incomplete.
bool JsonSaxReader::Parse(std::string_view text, nlohmann::json_sax<nlohmann::json>& sax) {
    return Reader(text, sax).Run();
}

}  // namespace engine::serial
