/*
 * Shows the salary on offer and hands the player's yes or no to one of two callbacks, then closes.
 * ConfigurePopup has to come first: without callbacks a button only plays its sound and closes the
 * popup.
 */
#include "game/popups/PopupConfirmBonus.h"

#include <utility>

#include "game/core/MyUtil.h"
#include "game/services/ManagerAudio.h"

namespace game {

void PopupConfirmBonus::Describe(engine::scene::ComponentType<PopupConfirmBonus>& type) {
    type.Field("textSalaryValue", &PopupConfirmBonus::textSalaryValue)
        .Handler("OnClickYes", &PopupConfirmBonus::OnClickYes)
        .Handler("OnClickNo", &PopupConfirmBonus::OnClickNo);
}

void PopupConfirmBonus::ConfigurePopup(std::int64_t value, std::function<void()> funcYes,
                                       std::function<void()> funcNo) {
    if (auto* text = textSalaryValue.Get()) text->SetText("$ " + MyUtil::FormatTextMoney(value) + ".");
    functionButtonYes = std::move(funcYes);
    functionButtonNo = std::move(funcNo);
}

void PopupConfirmBonus::OnClickYes() {
    // A second tap while the popup is closing must not run the callback again.
    if (GetNode().IsDestroying()) return;
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::PopupClose);
    // The local copy stays valid even if the callback replaces functionButtonYes while it runs.
    if (auto call = functionButtonYes) call();
    GetNode().Destroy();
}

void PopupConfirmBonus::OnClickNo() {
    if (GetNode().IsDestroying()) return;
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::PopupClose);
    if (auto call = functionButtonNo) call();
    GetNode().Destroy();
}

}  // namespace game
