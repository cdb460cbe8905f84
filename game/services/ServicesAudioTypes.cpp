/*
 * Registers ManagerAudio on the first call; a static flag makes later calls return before they
 * reach the registry.
 */
#include "game/services/ServicesAudioTypes.h"

#include "engine/scene/TypeInfo.h"
#include "game/services/ManagerAudio.h"

namespace game {

void RegisterServicesAudioTypes() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    engine::scene::TypeRegistry::Main().Register<ManagerAudio>("ManagerAudio");
}

}  // namespace game
