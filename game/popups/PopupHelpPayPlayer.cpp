/*
 * Fills one step of the payment help, keeps its check box in line with the stored setting, and
 * reports the closing through a callback. Configure supplies texts, picture and callback; Start
 * reads the setting, and OnChangeHide writes it back.
 */
#include "game/popups/PopupHelpPayPlayer.h"

#include <utility>

#include "game/core/MyUtil.h"
#include "game/services/ManagerAudio.h"
#include "game/storage/ManagerStorage.h"

namespace game {

void PopupHelpPayPlayer::Describe(engine::scene::ComponentType<PopupHelpPayPlayer>& type) {
    type.Field("textTitle", &PopupHelpPayPlayer::textTitle)
        .Field("textMessage", &PopupHelpPayPlayer::textMessage)
        .Field("picture", &PopupHelpPayPlayer::picture)
        .Field("toggleHide", &PopupHelpPayPlayer::toggleHide)
        .Handler("OnClickClose", &PopupHelpPayPlayer::OnClickClose)
        .Handler("OnChangeHide", &PopupHelpPayPlayer::OnChangeHide);
}

void PopupHelpPayPlayer::Configure(const std::string& title, const std::string& message,
                                   std::function<void()> callback) {
    if (auto* text = textTitle.Get()) text->SetText(title);
    if (auto* text = textMessage.Get(); text && !message.empty()) text->SetText(message);
    functionClickClose = std::move(callback);
    // The picture is chosen at this moment; a later change of playWithCards does not reach an open
    // popup.
    if (auto* image = picture.Get()) image->SetSprite(MyUtil::playWithCards ? PICTURE_CARD : PICTURE_COLOUR);
}

void PopupHelpPayPlayer::Start() {
    // Set without notifying, so that showing the stored value does not count as a tap, with its
    // sound and a write to storage. Without storage the box starts unchecked.
    if (auto* toggle = toggleHide.Get())
        toggle->SetIsOnWithoutNotify(ManagerStorage::Instance && ManagerStorage::Instance->GetHidePayPlayerHelp());
}

void PopupHelpPayPlayer::OnChangeHide() {
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Click1);
    auto* toggle = toggleHide.Get();
    if (toggle && ManagerStorage::Instance) ManagerStorage::Instance->SetHidePayPlayerHelp(toggle->isOn);
}

void PopupHelpPayPlayer::OnClickClose() {
    if (GetNode().IsDestroying()) return;
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Click2);
    // The callback runs before the popup is destroyed, from a copy that survives a change of the
    // member.
    if (auto call = functionClickClose) call();
    GetNode().Destroy();
}

}  // namespace game
