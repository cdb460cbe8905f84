#include "game/GameTypes.h"

#include "game/cardreader/CardReaderTypes.h"
#include "game/storage/StorageTypes.h"
#include "game/tween/TweenTypes.h"

namespace game {

void RegisterGameTypes() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    RegisterCardReaderTypes();
    RegisterStorageTypes();
    RegisterTweenTypes();
}

}  // namespace game
