#include "game/GameTypes.h"

namespace game {

void RegisterGameTypes() {
    static bool registered = false;
    if (registered) return;
    registered = true;
}

}  // namespace game
