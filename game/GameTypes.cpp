/*
 * Runs the engine's UI registration and then that of each game folder, all behind one flag. A new
 * folder's function belongs below that flag, where a second call to RegisterGameTypes cannot reach
 * it.
 */
#include "game/GameTypes.h"

#include "engine/ui/UiTypes.h"
#include "game/cardreader/CardReaderTypes.h"
#include "game/machines/MachineTypes.h"
#include "game/minigame/MiniGameTypes.h"
#include "game/popups/PopupTypes.h"
#include "game/services/ServicesTypes.h"
#include "game/setup/SetupTypes.h"
#include "game/storage/StorageTypes.h"
#include "game/table/TableTypes.h"
#include "game/tween/TweenTypes.h"

namespace game {

void RegisterGameTypes() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    engine::ui::RegisterUiTypes();
    RegisterCardReaderTypes();
    RegisterMachineTypes();
    RegisterMiniGameTypes();
    RegisterPopupTypes();
    RegisterServicesTypes();
    RegisterSetupTypes();
    RegisterStorageTypes();
    RegisterTableTypes();
    RegisterTweenTypes();
}

}  // namespace game
