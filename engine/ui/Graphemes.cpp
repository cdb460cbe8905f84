/*
 * Splits UTF-8 text into user-perceived characters. NextLength decodes a first code point, pairs
 * it if it is half of a flag, then takes in whatever extends it or follows a joiner. Count and
 * LastStart walk the text from the front with it.
 */
#include "engine/ui/Graphemes.h"

namespace engine::ui {

namespace {

constexpr char32_t ZERO_WIDTH_JOINER = 0x200D;

// Decodes the code point at `at`; `length` gets its byte count (1 for a byte that is not UTF-8).
char32_t Decode(std::string_view text, std::size_t at, std::size_t& length) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    // Leads 0xC0 and 0xC1 are refused because they could only start overlong forms.
    std::size_t n = lead < 0x80                             ? 1
                    : (lead & 0xE0) == 0xC0 && lead >= 0xC2 ? 2
                    : (lead & 0xF0) == 0xE0                 ? 3
                    : (lead & 0xF8) == 0xF0 && lead <= 0xF4 ? 4
                                                            : 0;
    // Set before the checks, so each failure consumes one byte and the caller still moves on.
    length = 1;
    if (n == 0 || at + n > text.size()) return 0xFFFD;
    // Keeps the payload bits of the lead: for E2 82 AC the mask is 0x0F, and the bytes combine to
    // 0x20AC.
    char32_t code = n == 1 ? lead : lead & (0xFF >> (n + 1));
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(at + k) & 0xC0) != 0x80) return 0xFFFD;
        code = (code << 6) | (byte(at + k) & 0x3F);
    }
    length = n;
    return code;
}

// Code points that belong to the character before them.
bool Extends(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0483 && c <= 0x0489) || (c >= 0x0591 && c <= 0x05BD) ||
           (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || (c >= 0x0900 && c <= 0x0903) ||
           (c >= 0x093A && c <= 0x094F) || (c >= 0x1AB0 && c <= 0x1AFF) || (c >= 0x1DC0 && c <= 0x1DFF) ||
           c == 0x200C || c == ZERO_WIDTH_JOINER || (c >= 0x20D0 && c <= 0x20FF) || (c >= 0x3099 && c <= 0x309A) ||
           (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xFE20 && c <= 0xFE2F) || (c >= 0x1F3FB && c <= 0x1F3FF) ||
           (c >= 0xE0020 && c <= 0xE007F) || (c >= 0xE0100 && c <= 0xE01EF);
}

bool RegionalIndicator(char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; }

}  // namespace

std::size_t Graphemes::NextLength(std::string_view text, std::size_t from) {
    if (from >= text.size()) return 0;
    std::size_t length = 0;
    char32_t first = Decode(text, from, length);
    std::size_t end = from + length;
    // Only one partner is taken, so four indicators in a row make two flags of 8 bytes each.
    if (RegionalIndicator(first) && end < text.size()) {  // a flag is a pair
        std::size_t next = 0;
        if (RegionalIndicator(Decode(text, end, next))) end += next;
    }
    char32_t previous = first;
    while (end < text.size()) {
        std::size_t next = 0;
        char32_t c = Decode(text, end, next);
        // After a joiner any code point is taken in, which keeps joined emoji whole.
        if (!Extends(c) && previous != ZERO_WIDTH_JOINER) break;
        end += next;
        previous = c;
    }
    return end - from;
}

std::size_t Graphemes::Count(std::string_view text) {
    std::size_t count = 0;
    // Inside the text NextLength returns at least 1, so the walk ends.
    for (std::size_t at = 0; at < text.size(); at += NextLength(text, at)) ++count;
    return count;
}

std::size_t Graphemes::LastStart(std::string_view text) {
    std::size_t last = 0;
    for (std::size_t at = 0; at < text.size(); at += NextLength(text, at)) last = at;
    return last;
}

}  // namespace engine::ui
