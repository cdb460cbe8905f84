/*
 * Keeps the opener's OK callback and runs it on a click after the closing sound, leaving the node
 * itself for the callback to destroy.
 */
#include "game/popups/PopupCardWarning.h"

#include <utility>

#include "game/services/ManagerAudio.h"

namespace game {

void PopupCardWarning::Describe(engine::scene::ComponentType<PopupCardWarning>& type) {
    type.Handler("OnClickOk", &PopupCardWarning::OnClickOk);
}

void PopupCardWarning::ConfigurePopup(std::function<void()> funcOK) { functionButtonOk = std::move(funcOK); }

void PopupCardWarning::OnClickOk() {
    if (GetNode().IsDestroying()) return;
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::PopupClose);
    // An empty callback is skipped, and then the popup stays open.
    if (auto call = functionButtonOk) call();
}

}  // namespace game
