/*
 * Scales a node that must carry an Image. Bind remembers both the node and its Image, but the
 * Image serves only as a check: Sprite() throws without it and otherwise hands back the node,
 * whose scale Apply and ApplyFinal write.
 */
#include "game/tween/TweenSpriteScale.h"

#include <algorithm>
#include <stdexcept>

namespace game {

void TweenSpriteScale::Describe(engine::scene::ComponentType<TweenSpriteScale>& t) {
    DescribeRun(t);
    t.Field("ScaleInitial", &TweenSpriteScale::ScaleInitial).Field("ScaleFinal", &TweenSpriteScale::ScaleFinal);
}

void TweenSpriteScale::Configure(TweenStatic::TweenType type, Vector3 scaleInitial, Vector3 scaleFinal, float duration,
                                 bool destroy, std::function<void()> callback) {
    SetRun(type, duration, destroy, std::move(callback));
    ScaleInitial = scaleInitial;
    ScaleFinal = scaleFinal;
    ScaleDelta = ScaleFinal - ScaleInitial;
}

void TweenSpriteScale::Bind() {
    myTransform = &GetNode();
    ScaleDelta = ScaleFinal - ScaleInitial;
    mySprite = GetNode().GetComponent<engine::ui::Image>();
}

// Returns the node, not the Image, so assigning to the result's scale affects whatever else
// depends on that node's scale.
engine::scene::Node& TweenSpriteScale::Sprite() {
    if (!mySprite)
        throw std::runtime_error("!!! ERRO !!! TweenSpriteScale - Sprite inexistente em " + GetNode().Path());
    return *myTransform;
}

void TweenSpriteScale::Apply(float elapsed) {
    Vector3 value = TweenStatic::ChangeVector(TweenType, elapsed, Duration, ScaleInitial, ScaleDelta);
    // The floor at 0 works per axis, so one axis can rest at 0 while the others still move.
    Sprite().scale = {std::max(value.x, 0.0f), std::max(value.y, 0.0f), std::max(value.z, 0.0f)};
}

void TweenSpriteScale::ApplyFinal() { Sprite().scale = ScaleFinal; }

}  // namespace game
