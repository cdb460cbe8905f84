/*
 * Adds the drawables and widgets of engine/ui to the main type registry, each under a name equal
 * to its class name; a static flag makes later calls do nothing.
 */
#include "engine/ui/UiTypes.h"

#include "engine/scene/TypeInfo.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Collider.h"
#include "engine/ui/Image.h"
#include "engine/ui/LineChart.h"
#include "engine/ui/Shape.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/Toggle.h"

namespace engine::ui {

void RegisterUiTypes() {
    static bool registered = false;
    if (registered) return;
    // Set before the first Register, so a nested call made during registration returns at once
    // too.
    registered = true;
    auto& registry = scene::TypeRegistry::Main();
    registry.Register<Image>("Image");
    registry.Register<Shape>("Shape");
    registry.Register<LineChart>("LineChart");
    registry.Register<Text>("Text");
    registry.Register<Animator>("Animator");
    registry.Register<Button>("Button");
    registry.Register<Collider>("Collider");
    registry.Register<TextInput>("TextInput");
    registry.Register<Toggle>("Toggle");
}

}  // namespace engine::ui
