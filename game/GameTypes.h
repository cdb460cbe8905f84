#pragma once

namespace game {

// Registers every component type of the game (and the engine's own) with the type registry. Idempotent:
// the one place that guards against a second registration; the folders' functions below it do not.
void RegisterGameTypes();

}  // namespace game
