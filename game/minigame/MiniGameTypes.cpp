#include "game/minigame/MiniGameTypes.h"

#include "engine/scene/TypeInfo.h"
#include "game/minigame/ItemMiniGame.h"
#include "game/minigame/ManagerMiniGame.h"
#include "game/minigame/MiniGameGallery.h"

namespace game {

namespace {

template <class T>
void RegisterOnce(engine::scene::TypeRegistry& registry, const char* name) {
    if (!registry.Find(name)) registry.Register<T>(name);
}

}  // namespace

void RegisterMiniGameTypes() {
    auto& registry = engine::scene::TypeRegistry::Main();
    RegisterOnce<ManagerMiniGame>(registry, "ManagerMiniGame");
    RegisterOnce<ItemMiniGame>(registry, "ItemMiniGame");
    RegisterOnce<MiniGameGallery>(registry, "MiniGameGallery");
}

}  // namespace game
