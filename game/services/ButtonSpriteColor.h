#pragma once

#include "engine/scene/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Image.h"

namespace game {

// Tints the picture on its node while the button is pressed or hovered. Bind CustomMouseDown and
// CustomMouseEnter to the button's down and enter, CustomMouseUp and CustomMouseLeave to its up and exit.
// The resting colour is the picture's colour on the first frame.
class ButtonSpriteColor : public engine::scene::Component {
    MAQ_COMPONENT(ButtonSpriteColor)
public:
    engine::scene::Color ColorOnPressed{0.78f, 0.78f, 0.78f, 1.0f};
    engine::scene::Color originalColor;
    engine::scene::Handle<engine::ui::Image> sprite;

    static void Describe(engine::scene::ComponentType<ButtonSpriteColor>& type);

    void Awake() override;
    void Start() override;

    void CustomMouseDown();
    void CustomMouseEnter();
    void CustomMouseUp();
    void CustomMouseLeave();

private:
    void Show(engine::scene::Color color);
};

}  // namespace game
