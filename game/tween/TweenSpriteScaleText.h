#pragma once

#include "engine/ui/Text.h"
#include "game/tween/TweenNodeScale.h"

namespace game {

// Scales the Text on its node. A text has no drawing scale of its own here, so the node's scale is
// written; such nodes carry the text alone.
class TweenSpriteScaleText : public TweenNodeScale<TweenSpriteScaleText, engine::ui::Text> {
    MAQ_COMPONENT(TweenSpriteScaleText)
public:
    static constexpr const char* MISSING_TARGET = "TweenSpriteScaleText - Texto inexistente em ";
};

}  // namespace game
