#include "game/table/TableTypes.h"

#include "engine/scene/TypeInfo.h"
#include "game/table/ManagerGame.h"
#include "game/table/ScreenReceiveGifts.h"
#include "game/table/ScreenReceiveSalary.h"
#include "game/table/PlayerFinalBalance.h"
#include "game/table/ScreenGameOver.h"

namespace game {

void RegisterTableTypes() {
    auto& registry = engine::scene::TypeRegistry::Main();
    if (!registry.Find("ManagerGame")) registry.Register<ManagerGame>("ManagerGame");
    if (!registry.Find("ScreenReceiveSalary")) registry.Register<ScreenReceiveSalary>("ScreenReceiveSalary");
    if (!registry.Find("ScreenReceiveGifts")) registry.Register<ScreenReceiveGifts>("ScreenReceiveGifts");
    if (!registry.Find("PlayerFinalBalance")) registry.Register<PlayerFinalBalance>("PlayerFinalBalance");
    if (!registry.Find("ScreenGameOver")) registry.Register<ScreenGameOver>("ScreenGameOver");
}

}  // namespace game
