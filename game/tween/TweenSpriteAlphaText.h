#pragma once

#include "engine/ui/Text.h"
#include "game/tween/TweenColorAlpha.h"

namespace game {

// Fades the Text on its node.
class TweenSpriteAlphaText : public TweenColorAlpha<TweenSpriteAlphaText, engine::ui::Text> {
    MAQ_COMPONENT(TweenSpriteAlphaText)
public:
    static constexpr const char* MISSING_TARGET = "TweenSpriteAlphaText - Texto inexistente em ";
};

}  // namespace game
