#include "game/tween/TweenTypes.h"

#include "engine/scene/TypeInfo.h"
#include "game/services/ManagerTime.h"
#include "game/tween/TweenNumber.h"
#include "game/tween/TweenPosition.h"
#include "game/tween/TweenRotation.h"
#include "game/tween/TweenScale.h"
#include "game/tween/TweenSpriteAlpha.h"
#include "game/tween/TweenSpriteAlphaText.h"
#include "game/tween/TweenSpriteScale.h"
#include "game/tween/TweenSpriteScaleText.h"

namespace game {

void RegisterTweenTypes() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    auto& registry = engine::scene::TypeRegistry::Main();
    registry.Register<TweenPosition>("TweenPosition");
    registry.Register<TweenRotation>("TweenRotation");
    registry.Register<TweenScale>("TweenScale");
    registry.Register<TweenNumber>("TweenNumber");
    registry.Register<TweenSpriteAlpha>("TweenSpriteAlpha");
    registry.Register<TweenSpriteAlphaText>("TweenSpriteAlphaText");
    registry.Register<TweenSpriteScale>("TweenSpriteScale");
    registry.Register<TweenSpriteScaleText>("TweenSpriteScaleText");
    // The time service the tweens delay through; skipped when another group registered it first.
    if (!registry.Find(std::string_view("ManagerTime"))) registry.Register<ManagerTime>("ManagerTime");
}

}  // namespace game
