/*
 * Enters CardPosition and the bench components in the main type registry, each under its class
 * name.
 */
#include "game/cardreader/CardReaderTypes.h"

#include "engine/scene/TypeInfo.h"
#include "game/cardreader/CardPosition.h"
#include "game/cardreader/bench/ConfigTest.h"
#include "game/cardreader/bench/ConfigTest1.h"
#include "game/cardreader/bench/TestAnchor.h"
#include "game/cardreader/bench/TestDot.h"
#include "game/cardreader/bench/TestSize.h"

namespace game {

// Call it through RegisterGameTypes, whose flag lets this body run once; no flag is kept here.
void RegisterCardReaderTypes() {
    auto& registry = engine::scene::TypeRegistry::Main();
    registry.Register<CardPosition>("CardPosition");
    registry.Register<ConfigTest>("ConfigTest");
    registry.Register<ConfigTest1>("ConfigTest1");
    registry.Register<TestDot>("TestDot");
    registry.Register<TestSize>("TestSize");
    registry.Register<TestAnchor>("TestAnchor");
}

}  // namespace game
