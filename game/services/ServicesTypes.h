#pragma once

namespace game {

// Registers the keypad, the layout and button widgets, the slider and scroll widgets and the back-key
// service with the type registry, and names the "LayerItem" hit layer.
void RegisterServicesTypes();

}  // namespace game
