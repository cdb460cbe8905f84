#include "engine/ui/UiTypes.h"

#include "engine/scene/TypeInfo.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shape.h"
#include "engine/ui/Text.h"

namespace engine::ui {

void RegisterUiTypes() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    auto& registry = scene::TypeRegistry::Main();
    registry.Register<Image>("Image");
    registry.Register<Shape>("Shape");
    registry.Register<Text>("Text");
}

}  // namespace engine::ui
