#pragma once

namespace game {

// Registers the card reader and the test-bench component types. Idempotent.
void RegisterCardReaderTypes();

}  // namespace game
