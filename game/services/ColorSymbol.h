#pragma once

#include <string>

#include "engine/scene/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Image.h"
#include "game/core/MyUtil.h"
#include "game/core/Player.h"

namespace game {

// The symbol of a player colour over a swatch of that colour (a colour button, a receipt dot, a ranking
// row): each colour has its own shape, drawn white or black, whichever stands out more on it, so that
// the colours are told apart without seeing them. It lives on the swatch's node and keeps a child
// "Symbol" there, centred on the swatch's circle; the child is hidden while the setting "ColorSymbols"
// is 0. Layouts give `color`; code showing a player's swatch calls `Show`.
class ColorSymbol : public engine::scene::Component {
    MAQ_COMPONENT(ColorSymbol)
public:
    using ColorPinType = MyUtil::ColorPinType;

    static inline const std::string CHILD_NAME = "Symbol";
    // The symbol's side as a fraction of the swatch's smaller side.
    static constexpr float SIZE_FRACTION = 0.46f;
    // The pins' circle sits this fraction of their height above the node's centre (centre 54 of 112).
    static constexpr float CIRCLE_RISE = 2.0f / 112.0f;

    ColorPinType color = ColorPinType::Red;

    static void Describe(engine::scene::ComponentType<ColorSymbol>& type);
    void Awake() override;
    void Update() override;

    // Shows the symbol of `color` over `swatch`, adding the component there the first time.
    static void Show(engine::scene::Node& swatch, ColorPinType color);
    // The art of a colour's symbol ("symbol_circle", ...); throws for a value outside the six colours.
    static std::string ArtFor(ColorPinType color);
    // White or black: the one with the higher contrast on the colour.
    static engine::scene::Color InkFor(ColorPinType color);
    // The setting: symbols are shown unless "ColorSymbols" is 0.
    static bool Enabled();

    // Tints the swatch with the player's colour and shows his colour's symbol over it.
    static void Paint(engine::ui::Image* swatch, const Player& player);

    // Sets the colour and redraws the symbol.
    void SetColor(ColorPinType newColor);

private:
    engine::scene::Handle<engine::scene::Node> symbol;
    void Refresh();
};

}  // namespace game

namespace engine::scene {
template <>
struct EnumNames<game::MyUtil::ColorPinType> {
    static constexpr const char* const NAMES[] = {"Red", "Green", "Blue", "Purple", "Yellow", "Grey"};
    static constexpr const char* const* names = NAMES;
    static constexpr int count = 6;
};
}  // namespace engine::scene
