#pragma once

namespace game {

// Registers the scene manager and the controllers of the setup scenes. Idempotent.
void RegisterSetupTypes();

}  // namespace game
