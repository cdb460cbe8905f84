#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/TypeInfo.h"

namespace game {

// Pins its node's centre to an edge or a corner of the visible area when the component is created,
// whatever the screen's aspect ratio (ManagerScene's vistaWidth and vistaHeight); the world z stays.
// Margins come from the children's offsets.
class Anchor : public engine::scene::Component {
    MAQ_COMPONENT(Anchor)
public:
    enum class AnchorType : std::int32_t {
        TopLeft = 0,
        TopCenter = 1,
        TopRight = 2,
        Left = 3,
        Center = 4,
        Right = 5,
        BottomLeft = 6,
        BottomCenter = 7,
        BottomRight = 8,
        TOTAL = 9
    };

    AnchorType anchorType = AnchorType::Center;

    static void Describe(engine::scene::ComponentType<Anchor>& type);

    // Places the node; a type outside the table raises "!!! ERRO !!! Anchor - Tipo de âncora inexistente"
    // and leaves the node where it was.
    void Awake() override;
    // Placed again on a new screen size.
    void OnScreenChanged() override { Awake(); }

    // The world point (x, y) of an anchor type for half extents w and h; throws for a type outside the table.
    static engine::scene::Vector2 PointOf(AnchorType type, float w, float h);
};

}  // namespace game

namespace engine::scene {
template <>
struct EnumNames<game::Anchor::AnchorType> {
    static constexpr const char* const NAMES[] = {"TopLeft", "TopCenter",  "TopRight",     "Left",        "Center",
                                                  "Right",   "BottomLeft", "BottomCenter", "BottomRight", "TOTAL"};
    static constexpr const char* const* names = NAMES;
    static constexpr int count = 10;
};
}  // namespace engine::scene
