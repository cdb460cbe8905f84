#pragma once

#include "engine/scene/Node.h"
#include "engine/scene/Vector3.h"
#include "game/tween/TweenBase.h"

namespace game {

// Moves its node's local (anchored) position from PosLocalInitial to PosLocalFinal.
class TweenPosition : public TweenBase {
    MAQ_COMPONENT(TweenPosition)
public:
    using Vector3 = engine::scene::Vector3;

    engine::scene::Node* myTransform = nullptr;
    Vector3 PosLocalInitial;
    Vector3 PosLocalFinal;
    Vector3 PosDelta;

    static void Describe(engine::scene::ComponentType<TweenPosition>& type);

    // Stores the curve, values, duration, destroy-on-end and callback (may be empty) and the delta.
    // A run in progress goes on from its start time with the new values.
    void Configure(TweenStatic::TweenType type, Vector3 posLocalInitial, Vector3 posLocalFinal, float duration,
                   bool destroy, std::function<void()> callback = nullptr);

protected:
    void Bind() override;
    void Apply(float elapsed) override;
    void ApplyFinal() override;
};

}  // namespace game
