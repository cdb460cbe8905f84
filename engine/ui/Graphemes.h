#pragma once

#include <cstddef>
#include <string_view>

namespace engine::ui {

// User-perceived characters of UTF-8 text: a base code point with what extends it (combining marks,
// variation selectors, emoji skin tones and tags, a zero-width joiner with the code point it joins) and
// pairs of regional indicators (flags). Bytes that are not UTF-8 count as one character each.
class Graphemes {
public:
    // The byte length of the character starting at `from` (0 at the end of the text).
    static std::size_t NextLength(std::string_view text, std::size_t from);
    // How many characters the text holds.
    static std::size_t Count(std::string_view text);
    // The byte offset where the last character begins (0 for an empty text).
    static std::size_t LastStart(std::string_view text);
};

}  // namespace engine::ui
