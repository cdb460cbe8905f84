#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/TypeInfo.h"

namespace game {

// Gives a button the standard click sound: bind CustomMouseClick to the button's click.
class ButtonGeneric : public engine::scene::Component {
    MAQ_COMPONENT(ButtonGeneric)
public:
    static void Describe(engine::scene::ComponentType<ButtonGeneric>& type);

    // Plays Click1.
    void CustomMouseClick();
};

}  // namespace game
