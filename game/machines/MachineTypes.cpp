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
#include "game/machines/ScreenResetLife.h"
#include "game/machines/ScreenResetLifeMachine.h"
#include "game/machines/ScreenNewPlayer.h"

namespace game {

namespace {

template <class T>
void RegisterOnce(engine::scene::TypeRegistry& registry, const char* name) {
    if (!registry.Find(name)) registry.Register<T>(name);
}

}  // namespace

void RegisterMachineTypes() {
    auto& registry = engine::scene::TypeRegistry::Main();
    RegisterOnce<ScreenMachine>(registry, "ScreenMachine");
    RegisterOnce<ScreenMachineGift>(registry, "ScreenMachineGift");
    RegisterOnce<MachineGallery>(registry, "MachineGallery");
    RegisterOnce<ScreenBalanceMachine>(registry, "ScreenBalanceMachine");
    RegisterOnce<ScreenResetLifeMachine>(registry, "ScreenResetLifeMachine");
    RegisterOnce<MachineChecker>(registry, "MachineChecker");
    RegisterOnce<ScreenBalance>(registry, "ScreenBalance");
    RegisterOnce<ScreenResetLife>(registry, "ScreenResetLife");
    RegisterOnce<BalanceGallery>(registry, "BalanceGallery");
    RegisterOnce<GiftGallery>(registry, "GiftGallery");
    RegisterOnce<ScreenNewPlayer>(registry, "ScreenNewPlayer");
}

}  // namespace game
