#include "game/cardreader/NumberText.h"

#include <cmath>

#include "engine/platform/NumberText.h"

namespace game {

std::string NumberText::Float(float value) {
    using engine::platform::NumberText;
    float magnitude = std::fabs(value);
    // Fixed notation for the magnitudes a screen produces; very large or tiny values stay short.
    bool fixed = magnitude == 0.0f || (magnitude >= 1e-4f && magnitude < 1e9f);
    return NumberText::Float(value, fixed ? NumberText::Format::Fixed : NumberText::Format::Scientific);
}

std::string NumberText::Int(std::int64_t value) { return std::to_string(value); }

}  // namespace game
