#pragma once

#include "engine/scene/Node.h"
#include "game/tween/TweenNodeScale.h"

namespace game {

// Scales its node.
class TweenScale : public TweenNodeScale<TweenScale, engine::scene::Node> {
    MAQ_COMPONENT(TweenScale)
};

}  // namespace game
