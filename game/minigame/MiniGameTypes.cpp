/*
 * Makes the coin game's components known to the shared type registry, each under a string name
 * that is the same as its class name.
 */
#include "game/minigame/MiniGameTypes.h"

#include "engine/scene/TypeInfo.h"
#include "game/minigame/ItemMiniGame.h"
#include "game/minigame/ManagerMiniGame.h"
#include "game/minigame/MiniGameGallery.h"

namespace game {

void RegisterMiniGameTypes() {
    auto& registry = engine::scene::TypeRegistry::Main();
    registry.Register<ManagerMiniGame>("ManagerMiniGame");
    registry.Register<ItemMiniGame>("ItemMiniGame");
    registry.Register<MiniGameGallery>("MiniGameGallery");
}

}  // namespace game
