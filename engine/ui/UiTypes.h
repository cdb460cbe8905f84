#pragma once

namespace engine::ui {

// Registers the component types of engine/ui (drawables and widgets) as layout types. Idempotent.
void RegisterUiTypes();

}  // namespace engine::ui
