#pragma once

namespace engine::ui {

// Registers the drawing component types of engine/ui as layout types. Idempotent.
void RegisterUiTypes();

}  // namespace engine::ui
