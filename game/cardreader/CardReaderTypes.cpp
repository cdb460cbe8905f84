#include "game/cardreader/CardReaderTypes.h"

#include "engine/scene/TypeInfo.h"
#include "game/cardreader/CardPosition.h"

namespace game {

void RegisterCardReaderTypes() {
    auto& registry = engine::scene::TypeRegistry::Main();
    if (registry.Find("CardPosition")) return;
    registry.Register<CardPosition>("CardPosition");
}

}  // namespace game
