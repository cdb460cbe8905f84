#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// Makes a button shrink while it is held and grow back afterwards, one step a frame: the node carrying
// the picture and, separately, its caption. Bind CustomMousePressed to the button's held event (every
// frame while pressed), CustomMouseEnter, CustomMouseLeave and CustomMouseUp to enter, exit and up.
// The caption's node should not lie inside the picture's node, or it would shrink twice.
class ButtonSpriteScale : public engine::scene::Component {
    MAQ_COMPONENT(ButtonSpriteScale)
public:
    static constexpr float SCALE_MAX_DOWN = 0.9f;
    static constexpr int SCALE_STEPS = 4;

    engine::scene::Handle<engine::ui::Image> sprite;
    bool isMouseOver = false;
    engine::scene::Handle<engine::ui::Text> textMesh;
    float scaleSpriteOriginal = 1.0f;
    float scaleTextMeshOriginal = 1.0f;
    float scaleSpriteMin = 1.0f;
    float scaleTextMeshMin = 1.0f;
    float scaleSpriteStep = 0.0f;
    float scaleTextMeshStep = 0.0f;

    static void Describe(engine::scene::ComponentType<ButtonSpriteScale>& type);

    void Awake() override;
    void Start() override;
    void Update() override;

    // A hidden button holds no press: shown again, it grows back to rest.
    void OnDisable() override;

    void CustomMousePressed();
    void CustomMouseEnter();
    void CustomMouseLeave();
    void CustomMouseUp();

private:
    engine::scene::Node* Caption() const;
};

}  // namespace game
