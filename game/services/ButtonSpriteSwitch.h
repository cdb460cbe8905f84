#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Image.h"

namespace game {

// Flips the picture on its node between an "on" and an "off" drawing at each click (bind
// CustomMouseClick to the button's click). A picture that is neither becomes "on" at the first click.
// Pictures are identified by their art names, checked when the component is created.
class ButtonSpriteSwitch : public engine::scene::Component {
    MAQ_COMPONENT(ButtonSpriteSwitch)
public:
    std::string spriteNameOn;
    std::string spriteNameOff;
    engine::scene::Handle<engine::ui::Image> sprite;
    std::string spriteIdOn;
    std::string SpriteIdOff;

    static void Describe(engine::scene::ComponentType<ButtonSpriteSwitch>& type);

    // Throws std::runtime_error when a name has no drawing.
    void Awake() override;

    void CustomMouseClick();
};

}  // namespace game
