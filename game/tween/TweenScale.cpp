/*
 * Eases a node's scale between two vectors. Bind caches the node and the difference of the end
 * values, Apply writes the eased scale for an elapsed time, and ApplyFinal writes the end value
 * itself. Bind has to run before either write, because both go through myTransform.
 */
#include "game/tween/TweenScale.h"

#include <algorithm>

namespace game {

void TweenScale::Describe(engine::scene::ComponentType<TweenScale>& t) {
    DescribeRun(t);
    t.Field("ScaleInitial", &TweenScale::ScaleInitial).Field("ScaleFinal", &TweenScale::ScaleFinal);
}

void TweenScale::Configure(TweenStatic::TweenType type, Vector3 scaleInitial, Vector3 scaleFinal, float duration,
                           bool destroy, std::function<void()> callback) {
    SetRun(type, duration, destroy, std::move(callback));
    ScaleInitial = scaleInitial;
    ScaleFinal = scaleFinal;
    ScaleDelta = ScaleFinal - ScaleInitial;
}

void TweenScale::Bind() {
    myTransform = &GetNode();
    ScaleDelta = ScaleFinal - ScaleInitial;
}

void TweenScale::Apply(float elapsed) {
    Vector3 value = TweenStatic::ChangeVector(TweenType, elapsed, Duration, ScaleInitial, ScaleDelta);
    // Curves that overshoot can pass zero: BackOut from 1 to 0 gives about -0.088 half way.
    // Flooring each axis at 0 keeps the node from flipping.
    myTransform->scale = {std::max(value.x, 0.0f), std::max(value.y, 0.0f), std::max(value.z, 0.0f)};
}

void TweenScale::ApplyFinal() { myTransform->scale = ScaleFinal; }

}  // namespace game
