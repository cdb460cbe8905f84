#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/TypeInfo.h"

namespace game {

// The click sound of the buttons of message popups: bind CustomMouseClick to the button's click.
class ButtonPopupMessage : public engine::scene::Component {
    MAQ_COMPONENT(ButtonPopupMessage)
public:
    static void Describe(engine::scene::ComponentType<ButtonPopupMessage>& type);

    // Plays Click1.
    void CustomMouseClick();
};

}  // namespace game
