/*
 * Enters the machine screens, their galleries and the logo checker in the main type registry, each
 * under a name. MachineReceipt is absent because it is a set of static helpers and not a
 * component.
 */
#include "game/machines/MachineTypes.h"

#include "engine/scene/TypeInfo.h"
#include "game/machines/BalanceGallery.h"
#include "game/machines/GiftGallery.h"
#include "game/machines/MachineChecker.h"
#include "game/machines/MachineGallery.h"
#include "game/machines/ScreenBalance.h"
#include "game/machines/ScreenBalanceMachine.h"
#include "game/machines/ScreenMachine.h"
#include "game/machines/ScreenMachineGift.h"
#include "game/machines/ScreenNewPlayer.h"
#include "game/machines/ScreenResetLife.h"
#include "game/machines/ScreenResetLifeMachine.h"

namespace game {

// Each string repeats its class name, but only the call ties the two together: renaming a class
// leaves the registered name as it was. A new component needs both its include above, for the
// complete type, and a line here.
void RegisterMachineTypes() {
    auto& registry = engine::scene::TypeRegistry::Main();
    registry.Register<ScreenMachine>("ScreenMachine");
    registry.Register<ScreenMachineGift>("ScreenMachineGift");
    registry.Register<MachineGallery>("MachineGallery");
    registry.Register<ScreenBalanceMachine>("ScreenBalanceMachine");
    registry.Register<ScreenResetLifeMachine>("ScreenResetLifeMachine");
    registry.Register<MachineChecker>("MachineChecker");
    registry.Register<ScreenBalance>("ScreenBalance");
    registry.Register<ScreenResetLife>("ScreenResetLife");
    registry.Register<BalanceGallery>("BalanceGallery");
    registry.Register<GiftGallery>("GiftGallery");
    registry.Register<ScreenNewPlayer>("ScreenNewPlayer");
}

}  // namespace game
