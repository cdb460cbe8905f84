#pragma once

namespace game {

// Registers the game table's component types (ManagerGame).
void RegisterTableTypes();

}  // namespace game
