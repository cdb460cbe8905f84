#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/platform/Result.h"
#include "engine/scene/Node.h"
#include "game/core/MyUtil.h"

namespace game {

// The two touches of a player card laid on the glass, as the card reader (CardPosition) reads them:
// the direction of the line between them and the half of the screen they lie on make the colour.
// Used by the script command `card COLOUR`, so that a test lays a card the same way at any screen size.
class CardGesture {
public:
    using ColorPinType = MyUtil::ColorPinType;
    using Vector2 = engine::scene::Vector2;

    // The two touches in screen pixels (from the lower-left corner, as the input has them) on a `width` x
    // `height` screen: low over the machine (300 pixels of the frame the layouts are drawn on above its
    // bottom edge), centred in the colour's half of the frame, 150 frame pixels apart.
    static std::array<Vector2, 2> Touches(ColorPinType colour, int width, int height);

    // The colour of a name ("Red", "Green", "Blue", "Purple", "Yellow", "Grey").
    static std::optional<ColorPinType> ColourByName(const std::string& name);

    // Touches for a colour name, or the reason there are none (for the script runner).
    static engine::platform::Result<std::array<Vector2, 2>> ForScript(const std::string& colour, int width, int height);
};

}  // namespace game
