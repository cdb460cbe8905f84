/*
 * Ties the generic transform tween to a node's position by naming the driven member and the fields
 * that hold the run's values.
 */
#pragma once

#include "engine/scene/Node.h"
#include "game/tween/TweenTransform.h"

namespace game {

// Moves its node's local (anchored) position from PosLocalInitial to PosLocalFinal.
class TweenPosition : public TweenTransform<TweenPosition, &engine::scene::Node::position> {
    MAQ_COMPONENT(TweenPosition)
public:
    Vector3 PosLocalInitial;
    Vector3 PosLocalFinal;
    Vector3 PosDelta;

    // Pointers to members let generic code reach these fields by role, whatever their names.
    static constexpr Vector3 TweenPosition::*INITIAL = &TweenPosition::PosLocalInitial;
    static constexpr Vector3 TweenPosition::*FINAL = &TweenPosition::PosLocalFinal;
    static constexpr Vector3 TweenPosition::*DELTA = &TweenPosition::PosDelta;

    static void Describe(engine::scene::ComponentType<TweenPosition>& t) {
        DescribeValues(t, "PosLocalInitial", "PosLocalFinal");
    }
};

}  // namespace game
