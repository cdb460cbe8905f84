#pragma once

#include "engine/scene/Node.h"
#include "engine/scene/Vector3.h"
#include "game/tween/TweenBase.h"

namespace game {

// Turns its node's local rotation (Euler angles in degrees, eased as numbers: 0 to 360 is a full turn).
class TweenRotation : public TweenBase {
    MAQ_COMPONENT(TweenRotation)
public:
    using Vector3 = engine::scene::Vector3;

    engine::scene::Node* myTransform = nullptr;
    Vector3 RotLocalInitial;
    Vector3 RotLocalFinal;
    Vector3 RotDelta;

    static void Describe(engine::scene::ComponentType<TweenRotation>& type);

    // Stores the curve, values, duration, destroy-on-end and callback (may be empty) and the delta.
    // A run in progress goes on from its start time with the new values.
    void Configure(TweenStatic::TweenType type, Vector3 rotLocalInitial, Vector3 rotLocalFinal, float duration,
                   bool destroy, std::function<void()> callback = nullptr);

protected:
    void Bind() override;
    void Apply(float elapsed) override;
    void ApplyFinal() override;
};

}  // namespace game
