/*
 * Checks two art names at creation and swaps the node's image between them at each click. The name
 * fields must be filled before Awake runs, because the click handler works only with the names
 * Awake copied.
 */
#include "game/services/ButtonSpriteSwitch.h"

#include <stdexcept>

#include "engine/layout/ArtName.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"

namespace game {

namespace {

std::string LookUp(const std::string& name) {
    if (!engine::render::TextureCache::ArtExists(name))
        throw std::runtime_error("!!! ERRO !!! ButtonSpriteSwitch - Imagem inexistente: " + name);
    return name;
}

}  // namespace

void ButtonSpriteSwitch::Describe(engine::scene::ComponentType<ButtonSpriteSwitch>& type) {
    engine::layout::ArtField(type, "spriteNameOn", &ButtonSpriteSwitch::spriteNameOn);
    engine::layout::ArtField(type, "spriteNameOff", &ButtonSpriteSwitch::spriteNameOff);
    type.Handler("CustomMouseClick", &ButtonSpriteSwitch::CustomMouseClick);
}

void ButtonSpriteSwitch::Awake() {
    sprite = GetNode().GetComponent<engine::ui::Image>();
    spriteIdOn = LookUp(spriteNameOn);
    SpriteIdOff = LookUp(spriteNameOff);
}

void ButtonSpriteSwitch::CustomMouseClick() {
    engine::ui::Image* image = sprite.Get();
    if (!image) return;
    // Only the "on" drawing leads to "off"; when both names are equal, each click sets the same
    // drawing again.
    image->SetSprite(image->sprite == spriteIdOn ? SpriteIdOff : spriteIdOn);
}

}  // namespace game
