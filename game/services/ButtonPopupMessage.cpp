/*
 * Turns a popup button's click into a request for the Click1 effect, which does nothing while
 * ManagerAudio has no instance.
 */
#include "game/services/ButtonPopupMessage.h"

#include "game/services/ManagerAudio.h"

namespace game {

void ButtonPopupMessage::Describe(engine::scene::ComponentType<ButtonPopupMessage>& type) {
    type.Handler("CustomMouseClick", &ButtonPopupMessage::CustomMouseClick);
}

void ButtonPopupMessage::CustomMouseClick() { ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Click1); }

}  // namespace game
