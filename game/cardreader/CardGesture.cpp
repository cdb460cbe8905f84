#include "game/cardreader/CardGesture.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/scene/Transform2D.h"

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

bool IsLeftColour(MyUtil::ColorPinType colour) {
    using C = MyUtil::ColorPinType;
    return colour == C::Blue || colour == C::Green || colour == C::Yellow;
}

// The two touches of `colour` around `centre`, `span` pixels apart.
std::array<CardGesture::Vector2, 2> Around(MyUtil::ColorPinType colour, CardGesture::Vector2 centre, float span) {
    using C = MyUtil::ColorPinType;
    const float d = span * 0.5f;
    const float k = d * DIAGONAL;
    switch (colour) {
        case C::Red:
        case C::Blue: return {{{centre.x - d, centre.y}, {centre.x + d, centre.y}}};
        case C::Green:
        case C::Purple: return {{{centre.x, centre.y - d}, {centre.x, centre.y + d}}};
        case C::Yellow:  // rising to the right: 45°
            return {{{centre.x - k, centre.y - k}, {centre.x + k, centre.y + k}}};
        default:  // Grey, rising to the left: 135°
            return {{{centre.x + k, centre.y - k}, {centre.x - k, centre.y + k}}};
    }
}

// The share of a small card area's half width (or height) that the touches may span.
constexpr float AREA_SHARE = 0.8f;

}  // namespace

std::array<CardGesture::Vector2, 2> CardGesture::Touches(ColorPinType colour, int width, int height) {
    const float w = static_cast<float>(width);
    // Screen pixels per frame pixel: the frame spans the width of a tall screen and the height of a short one.
    const float s = std::min(w / FRAME_WIDTH, static_cast<float>(height) / FRAME_HEIGHT);
    const Vector2 centre{w * 0.5f + (IsLeftColour(colour) ? -CENTRE_IN : CENTRE_IN) * s, CENTRE_UP * s};
    return Around(colour, centre, SPAN * s);
}

std::array<CardGesture::Vector2, 2> CardGesture::TouchesOn(ColorPinType colour, PixelRect area, float pixelsPerUnit) {
    const float quarter = area.size.x * 0.25f;
    const Vector2 centre{area.centre.x + (IsLeftColour(colour) ? -quarter : quarter), area.centre.y};
    const float span = std::min({SPAN * pixelsPerUnit, area.size.x * 0.5f * AREA_SHARE, area.size.y * AREA_SHARE});
    return Around(colour, centre, span);
}

std::optional<CardGesture::PixelRect> CardGesture::CardAreaOnShow(engine::scene::SceneTree& tree, int width,
                                                                  int height) {
    const auto& input = engine::input::Input::Main();
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    std::optional<PixelRect> onScreen, below;
    tree.SceneRoot().Visit([&](engine::scene::Node& node) {
        if (!node.ActiveSelf() || node.IsDestroying()) return false;
        if (node.name != CARD_AREA) return true;
        const engine::scene::Transform2D world = engine::scene::WorldTransform(node);
        const Vector2 low = input.LayoutToPixels(world.Apply({-node.size.x * 0.5f, -node.size.y * 0.5f}));
        const Vector2 high = input.LayoutToPixels(world.Apply({node.size.x * 0.5f, node.size.y * 0.5f}));
        const PixelRect area{{(low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f},
                             {std::fabs(high.x - low.x), std::fabs(high.y - low.y)}};
        if (area.centre.x < 0.0f || area.centre.x > w || area.centre.y > h) return true;
        if (area.centre.y >= 0.0f)
            onScreen = area;
        else if (!below || area.centre.y > below->centre.y)
            below = area;
        return true;
    });
    if (onScreen) return onScreen;
    // A machine whose drawing has slid down under its printed receipt: the card goes where its area meets
    // the bottom edge, below the receipt and its buttons.
    if (below) below->centre.y = std::min(below->size.y, h) * 0.5f;
    return below;
}

std::optional<CardGesture::ColorPinType> CardGesture::ColourByName(const std::string& name) {
    for (int i = 0; i < static_cast<int>(ColorPinType::TOTAL); ++i)
        if (name == COLOUR_NAMES[i]) return static_cast<ColorPinType>(i);
    return std::nullopt;
}

engine::platform::Result<std::array<CardGesture::Vector2, 2>> CardGesture::ForScript(engine::scene::SceneTree& tree,
                                                                                     const std::string& colour,
                                                                                     int width, int height) {
    using Found = engine::platform::Result<std::array<Vector2, 2>>;
    auto type = ColourByName(colour);
    if (!type) return Found::Failure("not a colour: " + colour + " (Red, Green, Blue, Purple, Yellow, Grey)");
    if (width <= 0 || height <= 0) return Found::Failure("the screen has no size yet");
    if (auto area = CardAreaOnShow(tree, width, height)) {
        const float pixelsPerUnit = static_cast<float>(width) / tree.ScreenSize().x;
        return TouchesOn(*type, *area, pixelsPerUnit);
    }
    return Touches(*type, width, height);
}

}  // namespace game
