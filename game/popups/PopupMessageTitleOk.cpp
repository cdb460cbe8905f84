/*
 * Shows a message and reports the OK click to the opener's callback, which has to destroy the node
 * if the popup is to close. ConfigurePopup replaces both texts and the callback together.
 */
#include "game/popups/PopupMessageTitleOk.h"

#include <utility>

#include "game/services/ManagerAudio.h"

namespace game {

void PopupMessageTitleOk::Describe(engine::scene::ComponentType<PopupMessageTitleOk>& type) {
    type.Field("textTitle", &PopupMessageTitleOk::textTitle)
        .Field("textDescription", &PopupMessageTitleOk::textDescription)
        .Handler("OnClickOk", &PopupMessageTitleOk::OnClickOk);
}

void PopupMessageTitleOk::ConfigurePopup(const std::string& title, const std::string& message,
                                         std::function<void()> funcOK) {
    if (auto* text = textTitle.Get()) text->SetText(title);
    if (auto* text = textDescription.Get()) text->SetText(message);
    // Replaces the callback of an earlier configuration, even with an empty one, after which OK
    // plays its sound but closes nothing.
    functionButtonOk = std::move(funcOK);
}

void PopupMessageTitleOk::OnClickOk() {
    if (GetNode().IsDestroying()) return;
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::PopupClose);
    // A copy: the callback may configure this popup again.
    if (auto call = functionButtonOk) call();
}

}  // namespace game
