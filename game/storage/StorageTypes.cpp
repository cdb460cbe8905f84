#include "game/storage/StorageTypes.h"

#include "engine/scene/TypeInfo.h"
#include "game/storage/ManagerStorage.h"

namespace game {

void RegisterStorageTypes() {
    auto& registry = engine::scene::TypeRegistry::Main();
    if (!registry.Find("ManagerStorage")) registry.Register<ManagerStorage>("ManagerStorage");
}

}  // namespace game
