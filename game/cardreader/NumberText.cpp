#include "game/cardreader/NumberText.h"

#include <charconv>
#include <cmath>

namespace game {

std::string NumberText::Float(float value) {
    char buffer[64];
    float magnitude = std::fabs(value);
    // Fixed notation for the magnitudes a screen produces; very large or tiny values stay short.
    auto format = (magnitude == 0.0f || (magnitude >= 1e-4f && magnitude < 1e9f)) ? std::chars_format::fixed
                                                                                 : std::chars_format::scientific;
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, format);
    if (ec != std::errc()) return "?";
    return std::string(buffer, end);
}

std::string NumberText::Int(std::int64_t value) { return std::to_string(value); }

}  // namespace game
