/*
 * Enters four widget classes in the main type registry by name. A flag local to the function,
 * separate from the one in RegisterUiTypes, stops a repeated call.
 */
#include "engine/ui/WidgetTypes.h"

#include "engine/scene/TypeInfo.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Collider.h"
#include "engine/ui/Toggle.h"

namespace engine::ui {

void RegisterWidgetTypes() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    auto& registry = scene::TypeRegistry::Main();
    registry.Register<Animator>("Animator");
    registry.Register<Button>("Button");
    registry.Register<Collider>("Collider");
    registry.Register<Toggle>("Toggle");
}

}  // namespace engine::ui
