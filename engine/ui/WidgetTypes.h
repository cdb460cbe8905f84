#pragma once

namespace engine::ui {

// Registers the widget component types (Button, TextInput, Toggle, Animator, Collider). Idempotent.
void RegisterWidgetTypes();

}  // namespace engine::ui
