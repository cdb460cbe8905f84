/*
 * Plays setup sounds through the audio manager, or nothing without one.
 */
#include "game/setup/SetupActions.h"

namespace game::setup {

void Play(ManagerAudio::SoundEffectTypes sound) {
    if (ManagerAudio::Instance) ManagerAudio::Instance->PlaySound(sound);
}

}  // namespace game::setup
