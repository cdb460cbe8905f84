#include "game/table/TableTypes.h"

#include "engine/scene/TypeInfo.h"
#include "game/table/ManagerGame.h"

namespace game {

void RegisterTableTypes() {
    auto& registry = engine::scene::TypeRegistry::Main();
    if (!registry.Find("ManagerGame")) registry.Register<ManagerGame>("ManagerGame");
}

}  // namespace game
