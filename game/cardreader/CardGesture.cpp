#include "game/cardreader/CardGesture.h"

#include <algorithm>

namespace game {

namespace {

constexpr const char* COLOUR_NAMES[] = {"Red", "Green", "Blue", "Purple", "Yellow", "Grey"};

// In pixels of the 720 x 1280 frame the layouts are drawn on: the card's centre lies a quarter of the
// frame in from its side and CENTRE_UP above its bottom edge, low over the machine; the touches are SPAN
// apart.
constexpr float FRAME_WIDTH = 720.0f;
constexpr float FRAME_HEIGHT = 1280.0f;
constexpr float CENTRE_IN = 180.0f;
constexpr float CENTRE_UP = 300.0f;
constexpr float SPAN = 150.0f;
// cos 45°: the diagonal cards keep the same span.
constexpr float DIAGONAL = 0.70710678f;

}  // namespace

std::array<CardGesture::Vector2, 2> CardGesture::Touches(ColorPinType colour, int width, int height) {
    const float w = static_cast<float>(width);
    // Screen pixels per frame pixel: the frame spans the width of a tall screen and the height of a short one.
    const float s = std::min(w / FRAME_WIDTH, static_cast<float>(height) / FRAME_HEIGHT);
    const bool left = colour == ColorPinType::Blue || colour == ColorPinType::Green || colour == ColorPinType::Yellow;
    const Vector2 centre{w * 0.5f + (left ? -CENTRE_IN : CENTRE_IN) * s, CENTRE_UP * s};
    const float d = SPAN * 0.5f * s;
    const float k = d * DIAGONAL;
    switch (colour) {
        case ColorPinType::Red:
        case ColorPinType::Blue: return {{{centre.x - d, centre.y}, {centre.x + d, centre.y}}};
        case ColorPinType::Green:
        case ColorPinType::Purple: return {{{centre.x, centre.y - d}, {centre.x, centre.y + d}}};
        case ColorPinType::Yellow:  // rising to the right: 45°
            return {{{centre.x - k, centre.y - k}, {centre.x + k, centre.y + k}}};
        default:  // Grey, rising to the left: 135°
            return {{{centre.x + k, centre.y - k}, {centre.x - k, centre.y + k}}};
    }
}

std::optional<CardGesture::ColorPinType> CardGesture::ColourByName(const std::string& name) {
    for (int i = 0; i < static_cast<int>(ColorPinType::TOTAL); ++i)
        if (name == COLOUR_NAMES[i]) return static_cast<ColorPinType>(i);
    return std::nullopt;
}

engine::platform::Result<std::array<CardGesture::Vector2, 2>> CardGesture::ForScript(const std::string& colour,
                                                                                     int width, int height) {
    using Found = engine::platform::Result<std::array<Vector2, 2>>;
    auto type = ColourByName(colour);
    if (!type) return Found::Failure("not a colour: " + colour + " (Red, Green, Blue, Purple, Yellow, Grey)");
    if (width <= 0 || height <= 0) return Found::Failure("the screen has no size yet");
    return Touches(*type, width, height);
}

}  // namespace game
