#pragma once

#include "engine/ui/Image.h"
#include "game/tween/TweenNodeScale.h"

namespace game {

// Scales the picture (Image) on its node. A picture has no drawing scale of its own here, so the node's
// scale is written; such nodes carry the picture alone.
class TweenSpriteScale : public TweenNodeScale<TweenSpriteScale, engine::ui::Image> {
    MAQ_COMPONENT(TweenSpriteScale)
public:
    static constexpr const char* MISSING_TARGET = "TweenSpriteScale - Sprite inexistente em ";
};

}  // namespace game
