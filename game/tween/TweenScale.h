#pragma once

#include "engine/scene/Node.h"
#include "engine/scene/Vector3.h"
#include "game/tween/TweenBase.h"

namespace game {

// Scales its node; during a run no component goes below 0 (overshooting curves), the final value is exact.
class TweenScale : public TweenBase {
    MAQ_COMPONENT(TweenScale)
public:
    using Vector3 = engine::scene::Vector3;

    engine::scene::Node* myTransform = nullptr;
    Vector3 ScaleInitial;
    Vector3 ScaleFinal;
    Vector3 ScaleDelta;

    static void Describe(engine::scene::ComponentType<TweenScale>& type);

    // Stores the curve, values, duration, destroy-on-end and callback (may be empty) and the delta.
    // A run in progress goes on from its start time with the new values.
    void Configure(TweenStatic::TweenType type, Vector3 scaleInitial, Vector3 scaleFinal, float duration, bool destroy,
                   std::function<void()> callback = nullptr);

protected:
    void Bind() override;
    void Apply(float elapsed) override;
    void ApplyFinal() override;
};

}  // namespace game
