/*
 * Puts the widget and service classes into the engine's main type registry, each under a string
 * equal to its class name, then makes sure that the hit layer used by Scroll exists. The
 * registrations form one flat list and none of them reads the result of another. Nothing here
 * discovers types by itself, so a new class needs its own include and its own line.
 */
#include "game/services/ServicesTypes.h"

#include "engine/input/HitTest.h"
#include "engine/scene/TypeInfo.h"
#include "game/services/Anchor.h"
#include "game/services/ButtonGeneric.h"
#include "game/services/ButtonPopupMessage.h"
#include "game/services/ButtonSpriteColor.h"
#include "game/services/ButtonSpriteScale.h"
#include "game/services/ButtonSpriteSwitch.h"
#include "game/services/ColorSymbol.h"
#include "game/services/KeypadGallery.h"
#include "game/services/ManagerAudio.h"
#include "game/services/ManagerInput.h"
#include "game/services/ManagerTime.h"
#include "game/services/ScreenInputValue.h"
#include "game/services/Scroll.h"
#include "game/services/ScrollableAreaSnap.h"
#include "game/services/SliderGeneric.h"

namespace game {

void RegisterServicesTypes() {
    auto& registry = engine::scene::TypeRegistry::Main();
    registry.Register<Anchor>("Anchor");
    registry.Register<ButtonGeneric>("ButtonGeneric");
    registry.Register<ButtonPopupMessage>("ButtonPopupMessage");
    registry.Register<ButtonSpriteColor>("ButtonSpriteColor");
    registry.Register<ButtonSpriteScale>("ButtonSpriteScale");
    registry.Register<ButtonSpriteSwitch>("ButtonSpriteSwitch");
    registry.Register<ColorSymbol>("ColorSymbol");
    registry.Register<KeypadGallery>("KeypadGallery");
    registry.Register<ManagerAudio>("ManagerAudio");
    registry.Register<ManagerInput>("ManagerInput");
    registry.Register<ManagerTime>("ManagerTime");
    registry.Register<ScreenInputValue>("ScreenInputValue");
    registry.Register<SliderGeneric>("SliderGeneric");
    registry.Register<Scroll>("Scroll");
    registry.Register<ScrollableAreaSnap>("ScrollableAreaSnap");
    // A negative result is taken to mean that the name has no layer yet. With this test a layer
    // defined earlier keeps its number; otherwise the name gets number 8.
    if (engine::input::HitTest::LayerFromName(Scroll::LAYER_ITEM) < 0)
        engine::input::HitTest::DefineLayer(Scroll::LAYER_ITEM, Scroll::LAYER_ITEM_NUMBER);
}

}  // namespace game
