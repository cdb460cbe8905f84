/*
 * Registers ManagerStorage with the scene type registry and has it declare the setting types.
 */
#include "game/storage/StorageTypes.h"

#include "engine/scene/TypeInfo.h"
#include "game/storage/ManagerStorage.h"

namespace game {

void RegisterStorageTypes() {
    engine::scene::TypeRegistry::Main().Register<ManagerStorage>("ManagerStorage");
    ManagerStorage::DeclareSettingTypes();
}

}  // namespace game
