/*
 * Shrinks a button's node and its caption by fixed steps while it is pressed, and grows them back
 * in Update. The handlers and Update share isMouseOver: while it is true Update leaves the sizes
 * alone, and once it is false each frame adds one step until the resting scale is reached. Start
 * must have measured the resting scales before a press may shrink anything.
 */
#include "game/services/ButtonSpriteScale.h"

#include "engine/scene/Node.h"

namespace game {

namespace {

// Adds rather than multiplies, so the three axes change by the same amount; callers compare only x
// with the limits.
void AddToScale(engine::scene::Node& node, float amount) {
    node.scale.x += amount;
    node.scale.y += amount;
    node.scale.z += amount;
}

}  // namespace

void ButtonSpriteScale::Describe(engine::scene::ComponentType<ButtonSpriteScale>& type) {
    type.Field("textMesh", &ButtonSpriteScale::textMesh)
        .Handler("CustomMousePressed", &ButtonSpriteScale::CustomMousePressed)
        .Handler("CustomMouseEnter", &ButtonSpriteScale::CustomMouseEnter)
        .Handler("CustomMouseLeave", &ButtonSpriteScale::CustomMouseLeave)
        .Handler("CustomMouseUp", &ButtonSpriteScale::CustomMouseUp);
}

void ButtonSpriteScale::Awake() { sprite = GetNode().GetComponent<engine::ui::Image>(); }

engine::scene::Node* ButtonSpriteScale::Caption() const {
    engine::ui::Text* text = textMesh.Get();
    return text ? text->NodePtr() : nullptr;
}

void ButtonSpriteScale::Start() {
    // Single precision throughout: a resting scale of 1 gives the minimum 0.9 and the step 0.025000006.
    scaleSpriteOriginal = GetNode().scale.x;
    scaleSpriteMin = scaleSpriteOriginal * SCALE_MAX_DOWN;
    scaleSpriteStep = (scaleSpriteOriginal - scaleSpriteMin) * (1.0f / static_cast<float>(SCALE_STEPS));
    if (engine::scene::Node* caption = Caption()) {
        scaleTextMeshOriginal = caption->scale.x;
        scaleTextMeshMin = scaleTextMeshOriginal * SCALE_MAX_DOWN;
        scaleTextMeshStep = (scaleTextMeshOriginal - scaleTextMeshMin) * (1.0f / static_cast<float>(SCALE_STEPS));
    }
}

void ButtonSpriteScale::CustomMousePressed() {
    isMouseOver = true;
    if (!HasStarted()) return;  // the resting scales are not known yet
    engine::scene::Node& node = GetNode();
    // The limit is tested before the step, so the last step can go past it: from a resting scale
    // of 1 the fourth step lands a hair above 0.9 and a fifth ends near 0.875.
    if (node.scale.x > scaleSpriteMin) AddToScale(node, -scaleSpriteStep);
    if (engine::scene::Node* caption = Caption(); caption && caption->scale.x > scaleTextMeshMin)
        AddToScale(*caption, -scaleTextMeshStep);
}

void ButtonSpriteScale::OnDisable() { isMouseOver = false; }

// Entering without pressing also holds the size, so a half-grown button stops growing until a
// leave, an up or a disable.
void ButtonSpriteScale::CustomMouseEnter() { isMouseOver = true; }
void ButtonSpriteScale::CustomMouseLeave() { isMouseOver = false; }
void ButtonSpriteScale::CustomMouseUp() { isMouseOver = false; }

void ButtonSpriteScale::Update() {
    if (isMouseOver) return;
    engine::scene::Node& node = GetNode();
    if (node.scale.x < scaleSpriteOriginal) AddToScale(node, scaleSpriteStep);
    if (engine::scene::Node* caption = Caption(); caption && caption->scale.x < scaleTextMeshOriginal)
        AddToScale(*caption, scaleTextMeshStep);
}

}  // namespace game
