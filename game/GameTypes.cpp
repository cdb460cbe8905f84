#include "game/GameTypes.h"

#include "game/storage/StorageTypes.h"

namespace game {

void RegisterGameTypes() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    RegisterStorageTypes();
}

}  // namespace game
