#pragma once

namespace game {

// Registers the tween components with the type registry. Idempotent.
void RegisterTweenTypes();

}  // namespace game
