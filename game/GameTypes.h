#pragma once

namespace game {

// Registers every component type of the game (and the engine's own) with the type registry. Idempotent.
void RegisterGameTypes();

}  // namespace game
