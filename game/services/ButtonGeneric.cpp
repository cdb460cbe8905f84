/*
 * Answers a button's click by asking the sound service for Click1; without the service the click
 * stays silent.
 */
#include "game/services/ButtonGeneric.h"

#include "game/services/ManagerAudio.h"

namespace game {

void ButtonGeneric::Describe(engine::scene::ComponentType<ButtonGeneric>& type) {
    type.Handler("CustomMouseClick", &ButtonGeneric::CustomMouseClick);
}

void ButtonGeneric::CustomMouseClick() { ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Click1); }

}  // namespace game
