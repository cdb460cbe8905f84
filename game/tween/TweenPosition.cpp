/*
 * Eases a node's position as start plus a share of the delta, then sets the exact end position.
 */
#include "game/tween/TweenPosition.h"

namespace game {

void TweenPosition::Describe(engine::scene::ComponentType<TweenPosition>& t) {
    DescribeRun(t);
    t.Field("PosLocalInitial", &TweenPosition::PosLocalInitial).Field("PosLocalFinal", &TweenPosition::PosLocalFinal);
}

void TweenPosition::Configure(TweenStatic::TweenType type, Vector3 posLocalInitial, Vector3 posLocalFinal,
                              float duration, bool destroy, std::function<void()> callback) {
    SetRun(type, duration, destroy, std::move(callback));
    PosLocalInitial = posLocalInitial;
    PosLocalFinal = posLocalFinal;
    // Keeps the delta in step with the new end points if Bind has already run.
    PosDelta = PosLocalFinal - PosLocalInitial;
}

void TweenPosition::Bind() {
    myTransform = &GetNode();
    // Covers end points set through the fields without Configure.
    PosDelta = PosLocalFinal - PosLocalInitial;
}

// Needs Bind first, which sets myTransform.
void TweenPosition::Apply(float elapsed) {
    Vector3 value = TweenStatic::ChangeVector(TweenType, elapsed, Duration, PosLocalInitial, PosDelta);
    myTransform->position = value;
}

void TweenPosition::ApplyFinal() { myTransform->position = PosLocalFinal; }

}  // namespace game
