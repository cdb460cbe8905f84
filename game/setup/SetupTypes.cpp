/*
 * Ties the component classes of the setup scenes to text names in the main type registry. The name
 * is a literal apart from the class, so renaming a class leaves its registered name as it was, and
 * a new setup component needs a line here.
 */
#include "game/setup/SetupTypes.h"

#include "engine/scene/TypeInfo.h"
#include "game/setup/ConfigChangeValue.h"
#include "game/setup/ConfigChooseCardMode.h"
#include "game/setup/ConfigChooseGameMode.h"
#include "game/setup/ConfigIntro.h"
#include "game/setup/ConfigMainMenu.h"
#include "game/setup/ConfigRegisterPlayers.h"
#include "game/setup/ManagerScene.h"

namespace game {

void RegisterSetupTypes() {
    auto& registry = engine::scene::TypeRegistry::Main();
    registry.Register<ManagerScene>("ManagerScene");
    registry.Register<ConfigIntro>("ConfigIntro");
    registry.Register<ConfigMainMenu>("ConfigMainMenu");
    registry.Register<ConfigChooseGameMode>("ConfigChooseGameMode");
    registry.Register<ConfigChooseCardMode>("ConfigChooseCardMode");
    registry.Register<ConfigRegisterPlayers>("ConfigRegisterPlayers");
    registry.Register<ConfigChangeValue>("ConfigChangeValue");
}

}  // namespace game
