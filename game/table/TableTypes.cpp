/*
 * Enters the table's component classes in the engine's main type registry, each under a fixed
 * string name.
 */
#include "game/table/TableTypes.h"

#include "engine/scene/TypeInfo.h"
#include "game/table/ManagerGame.h"
#include "game/table/PlayerFinalBalance.h"
#include "game/table/ScreenGameOver.h"
#include "game/table/ScreenReceiveGifts.h"
#include "game/table/ScreenReceiveSalary.h"

namespace game {

void RegisterTableTypes() {
    auto& registry = engine::scene::TypeRegistry::Main();
    // The name is a separate literal, so renaming the class in code does not change the registered
    // name.
    registry.Register<ManagerGame>("ManagerGame");
    registry.Register<ScreenReceiveSalary>("ScreenReceiveSalary");
    registry.Register<ScreenReceiveGifts>("ScreenReceiveGifts");
    registry.Register<PlayerFinalBalance>("PlayerFinalBalance");
    registry.Register<ScreenGameOver>("ScreenGameOver");
}

}  // namespace game
