#include "game/cardreader/CardGesture.h"

#include <algorithm>

namespace game {

namespace {

constexpr const char* COLOUR_NAMES[] = {"Red", "Green", "Blue", "Purple", "Yellow", "Grey"};

// The card's centre sits this far down the screen, in widths (300 px on a 720 px wide phone).
constexpr float CENTRE_DOWN_IN_WIDTHS = 300.0f / 720.0f;
// Half the distance between the two touches, in widths.
constexpr float HALF_SPAN_IN_WIDTHS = 0.1f;
// cos 45°: the diagonal cards keep the same distance.
constexpr float DIAGONAL = 0.70710678f;

}  // namespace

std::array<CardGesture::Vector2, 2> CardGesture::Touches(ColorPinType colour, int width, int height) {
    const float w = static_cast<float>(width);
    const bool left = colour == ColorPinType::Blue || colour == ColorPinType::Green || colour == ColorPinType::Yellow;
    // On a screen wider than tall the centre stays in the upper half.
    const Vector2 centre{left ? w * 0.25f : w * 0.75f,
                         std::min(w * CENTRE_DOWN_IN_WIDTHS, static_cast<float>(height) * 0.25f)};
    const float d = w * HALF_SPAN_IN_WIDTHS;
    const float k = d * DIAGONAL;
    switch (colour) {
        case ColorPinType::Red:
        case ColorPinType::Blue:
            return {{{centre.x - d, centre.y}, {centre.x + d, centre.y}}};
        case ColorPinType::Green:
        case ColorPinType::Purple:
            return {{{centre.x, centre.y - d}, {centre.x, centre.y + d}}};
        case ColorPinType::Yellow:  // the lower touch on the left: 45°
            return {{{centre.x - k, centre.y - k}, {centre.x + k, centre.y + k}}};
        default:  // Grey: the lower touch on the right, 135°
            return {{{centre.x + k, centre.y - k}, {centre.x - k, centre.y + k}}};
    }
}

std::optional<CardGesture::ColorPinType> CardGesture::ColourByName(const std::string& name) {
    for (int i = 0; i < static_cast<int>(ColorPinType::TOTAL); ++i)
        if (name == COLOUR_NAMES[i]) return static_cast<ColorPinType>(i);
    return std::nullopt;
}

std::optional<std::array<CardGesture::Vector2, 2>> CardGesture::ForScript(const std::string& colour, int width,
                                                                          int height, std::string& error) {
    auto type = ColourByName(colour);
    if (!type) {
        error = "not a colour: " + colour + " (Red, Green, Blue, Purple, Yellow, Grey)";
        return std::nullopt;
    }
    if (width <= 0 || height <= 0) {
        error = "the screen has no size yet";
        return std::nullopt;
    }
    return Touches(*type, width, height);
}

}  // namespace game
