#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine::platform {

// Float texts in the "C" locale without <charconv>'s float overloads, which not every standard
// library has: the shortest text that reads back as the same float (as std::to_chars writes it),
// and whole-text parsing (as std::from_chars reads: no spaces, no '+', no hex).
class NumberText {
public:
    enum class Format { General, Fixed, Scientific };

    // General is the shorter of the fixed and the scientific texts (fixed on a tie): "0.7", "1e+20".
    static std::string Float(float value, Format format = Format::General);
    // The double of the float's shortest text, so that 0.7f becomes 0.7 rather than 0.699999988.
    static double ShortestDouble(float value);
    // The number of the whole text; nothing when the text is not a number or is out of range.
    // "inf" and "nan" read as they do with std::from_chars; callers refuse them where they must.
    static std::optional<double> ParseDouble(std::string_view text);
    static std::optional<float> ParseFloat(std::string_view text);
};

}  // namespace engine::platform
