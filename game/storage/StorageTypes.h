#pragma once

namespace game {

// Registers the component types of the storage folder (ManagerStorage).
void RegisterStorageTypes();

}  // namespace game
