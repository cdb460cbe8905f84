#pragma once

#include "engine/ui/Image.h"
#include "game/tween/TweenColorAlpha.h"

namespace game {

// Fades the picture (Image) on its node.
class TweenSpriteAlpha : public TweenColorAlpha<TweenSpriteAlpha, engine::ui::Image> {
    MAQ_COMPONENT(TweenSpriteAlpha)
public:
    static constexpr const char* MISSING_TARGET = "TweenSpriteAlpha - Sprite inexistente em ";
};

}  // namespace game
