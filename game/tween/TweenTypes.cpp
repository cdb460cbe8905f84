/*
 * Enters the eight tween components in the main type registry, each under a string equal to its
 * class name.
 */
#include "game/tween/TweenTypes.h"

#include "engine/scene/TypeInfo.h"
#include "game/tween/TweenNumber.h"
#include "game/tween/TweenPosition.h"
#include "game/tween/TweenRotation.h"
#include "game/tween/TweenScale.h"
#include "game/tween/TweenSpriteAlpha.h"
#include "game/tween/TweenSpriteAlphaText.h"
#include "game/tween/TweenSpriteScale.h"
#include "game/tween/TweenSpriteScaleText.h"

namespace game {

// Type and string are paired by hand. Renaming a class does not change its registered name, and
// data that uses the old string depends on it staying the same. A new tween component needs its
// own line here.
void RegisterTweenTypes() {
    auto& registry = engine::scene::TypeRegistry::Main();
    registry.Register<TweenPosition>("TweenPosition");
    registry.Register<TweenRotation>("TweenRotation");
    registry.Register<TweenScale>("TweenScale");
    registry.Register<TweenNumber>("TweenNumber");
    registry.Register<TweenSpriteAlpha>("TweenSpriteAlpha");
    registry.Register<TweenSpriteAlphaText>("TweenSpriteAlphaText");
    registry.Register<TweenSpriteScale>("TweenSpriteScale");
    registry.Register<TweenSpriteScaleText>("TweenSpriteScaleText");
}

}  // namespace game
