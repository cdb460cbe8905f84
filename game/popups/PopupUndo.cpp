/*
 * Asks whether to take back a movement and reports the answer through one of two callbacks.
 * ConfigurePopup must come before the clicks, because an empty callback simply closes the popup.
 */
#include "game/popups/PopupUndo.h"

#include <utility>

#include "game/services/ManagerAudio.h"

namespace game {

void PopupUndo::Describe(engine::scene::ComponentType<PopupUndo>& type) {
    type.Field("textTitle", &PopupUndo::textTitle)
        .Field("textMovement", &PopupUndo::textMovement)
        .Handler("OnClickYes", &PopupUndo::OnClickYes)
        .Handler("OnClickNo", &PopupUndo::OnClickNo);
}

void PopupUndo::ConfigurePopup(const std::string& movement, std::function<void()> funcYes,
                               std::function<void()> funcNo) {
    if (auto* title = textTitle.Get()) title->SetText(TITLE);
    if (auto* text = textMovement.Get()) text->SetText(movement);
    functionButtonYes = std::move(funcYes);
    functionButtonNo = std::move(funcNo);
}

void PopupUndo::OnClickYes() {
    if (GetNode().IsDestroying()) return;
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::PopupClose);
    GetNode().Destroy();
    // The callback is moved out and the member cleared before the call, so it can run only once.
    // Destruction is requested first, so a second click meanwhile stops at the IsDestroying check.
    if (auto call = std::exchange(functionButtonYes, nullptr)) call();
}

void PopupUndo::OnClickNo() {
    if (GetNode().IsDestroying()) return;
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::PopupClose);
    GetNode().Destroy();
    if (auto call = std::exchange(functionButtonNo, nullptr)) call();
}

}  // namespace game
