#pragma once

namespace game {

// Registers the keypad, the layout and button widgets, the slider and scroll widgets, the back-key, sound
// and time services with the type registry, and names the "LayerItem" hit layer.
void RegisterServicesTypes();

}  // namespace game
