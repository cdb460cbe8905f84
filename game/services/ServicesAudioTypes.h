#pragma once

namespace game {

// Registers the sound service (ManagerAudio) with the type registry.
void RegisterServicesAudioTypes();

}  // namespace game
