#include "game/GameTypes.h"

#include "engine/scene/TypeInfo.h"
#include "engine/ui/UiTypes.h"
#include "game/cardreader/CardReaderTypes.h"
#include "game/machines/MachineTypes.h"
#include "game/minigame/MiniGameTypes.h"
#include "game/popups/ManagerPopup.h"
#include "game/popups/PopupTypes.h"
#include "game/setup/SetupTypes.h"
#include "game/services/ServicesAudioTypes.h"
#include "game/services/ServicesTypes.h"
#include "game/storage/StorageTypes.h"
#include "game/table/TableTypes.h"
#include "game/tween/TweenTypes.h"

namespace game {

void RegisterGameTypes() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    engine::ui::RegisterUiTypes();
    auto& registry = engine::scene::TypeRegistry::Main();
    registry.Register<ManagerPopup>("ManagerPopup");
    RegisterCardReaderTypes();
    RegisterMachineTypes();
    RegisterMiniGameTypes();
    RegisterPopupTypes();
    RegisterServicesAudioTypes();
    RegisterServicesTypes();
    RegisterSetupTypes();
    RegisterStorageTypes();
    RegisterTableTypes();
    RegisterTweenTypes();
}

}  // namespace game
