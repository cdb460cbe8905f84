/*
 * Eases a node's rotation component by component, then sets the exact final angles.
 */
#include "game/tween/TweenRotation.h"

namespace game {

void TweenRotation::Describe(engine::scene::ComponentType<TweenRotation>& t) {
    DescribeRun(t);
    t.Field("RotLocalInitial", &TweenRotation::RotLocalInitial).Field("RotLocalFinal", &TweenRotation::RotLocalFinal);
}

void TweenRotation::Configure(TweenStatic::TweenType type, Vector3 rotLocalInitial, Vector3 rotLocalFinal,
                              float duration, bool destroy, std::function<void()> callback) {
    SetRun(type, duration, destroy, std::move(callback));
    RotLocalInitial = rotLocalInitial;
    RotLocalFinal = rotLocalFinal;
    // A plain difference with no wrapping at 360: from 350 to 10 the delta is -340, so the node
    // turns back the long way instead of 20 degrees forward.
    RotDelta = RotLocalFinal - RotLocalInitial;
}

void TweenRotation::Bind() {
    myTransform = &GetNode();
    // Repeated here for angles set without Configure.
    RotDelta = RotLocalFinal - RotLocalInitial;
}

void TweenRotation::Apply(float elapsed) {
    Vector3 value = TweenStatic::ChangeVector(TweenType, elapsed, Duration, RotLocalInitial, RotDelta);
    myTransform->rotation = value;
}

void TweenRotation::ApplyFinal() { myTransform->rotation = RotLocalFinal; }

}  // namespace game
