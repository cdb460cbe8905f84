#pragma once

#include "engine/scene/Node.h"
#include "game/tween/TweenTransform.h"

namespace game {

// Turns its node's local rotation (Euler angles in degrees, eased as numbers: 0 to 360 is a full turn).
class TweenRotation : public TweenTransform<TweenRotation, &engine::scene::Node::rotation> {
    MAQ_COMPONENT(TweenRotation)
public:
    Vector3 RotLocalInitial;
    Vector3 RotLocalFinal;
    Vector3 RotDelta;

    static constexpr Vector3 TweenRotation::*INITIAL = &TweenRotation::RotLocalInitial;
    static constexpr Vector3 TweenRotation::*FINAL = &TweenRotation::RotLocalFinal;
    static constexpr Vector3 TweenRotation::*DELTA = &TweenRotation::RotDelta;

    static void Describe(engine::scene::ComponentType<TweenRotation>& t) {
        DescribeValues(t, "RotLocalInitial", "RotLocalFinal");
    }
};

}  // namespace game
