#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/platform/Result.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneTree.h"
#include "game/core/MyUtil.h"

namespace game {

// The two touches of a player card laid on the glass, as the card reader (CardPosition) reads them:
// the direction of the line between them and the half of the screen they lie on make the colour.
// Used by the script command `card COLOUR`, so that a test lays a card on the machine at any screen size.
class CardGesture {
public:
    using ColorPinType = MyUtil::ColorPinType;
    using Vector2 = engine::scene::Vector2;

    // A rectangle in screen pixels (from the lower-left corner): its centre and its width and height.
    struct PixelRect {
        Vector2 centre;
        Vector2 size;
    };

    // The two touches in screen pixels (from the lower-left corner, as the input has them) on a `width` x
    // `height` screen: low over the machine (300 pixels of the frame the layouts are drawn on above its
    // bottom edge), centred in the colour's half of the frame, 150 frame pixels apart.
    static std::array<Vector2, 2> Touches(ColorPinType colour, int width, int height);
    // The two touches on a machine's card area: centred in the colour's half of it, 150 layout units
    // apart (less on a small area), `pixelsPerUnit` screen pixels to a layout unit.
    static std::array<Vector2, 2> TouchesOn(ColorPinType colour, PixelRect area, float pixelsPerUnit);

    // The card area (a node named CARD_AREA) of the machine on show: the last one on in drawing order whose
    // centre lies on the `width` x `height` screen; else, for a machine whose drawing has slid down below
    // the screen, its area moved up to rest on the bottom edge; none when no machine is in view.
    static std::optional<PixelRect> CardAreaOnShow(engine::scene::SceneTree& tree, int width, int height);
    static constexpr const char* CARD_AREA = "CardArea";

    // The colour of a name ("Red", "Green", "Blue", "Purple", "Yellow", "Grey").
    static std::optional<ColorPinType> ColourByName(const std::string& name);

    // Touches for a colour name, or the reason there are none (for the script runner): on the card area of
    // the machine on show, or where the frame's machine lies when none shows one.
    static engine::platform::Result<std::array<Vector2, 2>> ForScript(engine::scene::SceneTree& tree,
                                                                      const std::string& colour, int width, int height);
};

}  // namespace game
