/*
 * Recolours the node's image as pointer events arrive: Awake finds the image, Start remembers its
 * resting colour, and the handlers pass one of two colours to Show.
 */
#include "game/services/ButtonSpriteColor.h"

#include "engine/scene/Node.h"

namespace game {

void ButtonSpriteColor::Describe(engine::scene::ComponentType<ButtonSpriteColor>& type) {
    type.Field("ColorOnPressed", &ButtonSpriteColor::ColorOnPressed)
        .Handler("CustomMouseDown", &ButtonSpriteColor::CustomMouseDown)
        .Handler("CustomMouseEnter", &ButtonSpriteColor::CustomMouseEnter)
        .Handler("CustomMouseUp", &ButtonSpriteColor::CustomMouseUp)
        .Handler("CustomMouseLeave", &ButtonSpriteColor::CustomMouseLeave);
}

void ButtonSpriteColor::Awake() { sprite = GetNode().GetComponent<engine::ui::Image>(); }

void ButtonSpriteColor::Start() {
    // Read once here, so a colour given to the image later is lost at the next up or leave.
    if (auto* image = sprite.Get()) originalColor = image->color;
}

void ButtonSpriteColor::CustomMouseDown() { Show(ColorOnPressed); }
void ButtonSpriteColor::CustomMouseEnter() { Show(ColorOnPressed); }
// Up restores the resting colour even with the pointer still over the button.
void ButtonSpriteColor::CustomMouseUp() { Show(originalColor); }
void ButtonSpriteColor::CustomMouseLeave() { Show(originalColor); }

void ButtonSpriteColor::Show(engine::scene::Color color) {
    if (auto* image = sprite.Get()) image->color = color;
}

}  // namespace game
