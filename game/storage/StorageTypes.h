#pragma once

namespace game {

// Registers the component types of the storage folder (ManagerStorage) and the types of the settings.
void RegisterStorageTypes();

}  // namespace game
