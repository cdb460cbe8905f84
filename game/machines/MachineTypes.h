#pragma once

namespace game {

// Registers the card-machine screen types with the type registry. Idempotent.
void RegisterMachineTypes();

}  // namespace game
