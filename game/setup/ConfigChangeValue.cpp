/*
 * Turns clicks on the initial-amount screen into calls on PopupChangeInitialValue: continuing
 * passes 10000 straight to its static StartMatch, while changing the value opens the popup and
 * configures it.
 */
#include "game/setup/ConfigChangeValue.h"

#include "game/popups/PopupChangeInitialValue.h"
#include "game/setup/SetupActions.h"

namespace game {

ConfigChangeValue* ConfigChangeValue::Instance = nullptr;

void ConfigChangeValue::Describe(engine::scene::ComponentType<ConfigChangeValue>& type) {
    using T = ConfigChangeValue;
    type.Handler("OnClickContinue", &T::OnClickContinue)
        .Handler("OnClickChangeValue", &T::OnClickChangeValue)
        .Handler("OnClickSettings", &T::OnClickSettings);
}

void ConfigChangeValue::Awake() { Instance = this; }

void ConfigChangeValue::OnDestroy() {
    // Another instance may already have taken the pointer in its Awake, so only the current holder
    // clears it.
    if (Instance == this) Instance = nullptr;
}

void ConfigChangeValue::OnClickContinue() {
    // Stores 10000, gives it to every player, rewrites the opening records and saves, then the table.
    PopupChangeInitialValue::StartMatch(DEFAULT_INITIAL_MONEY);
}

void ConfigChangeValue::OnClickChangeValue() {
    // The template is read through the popup manager, so without one the click does nothing.
    if (!ManagerPopup::Instance) return;
    if (auto* popup = setup::OpenPopup<PopupChangeInitialValue>(ManagerPopup::Instance->templateChangeInitialValue))
        popup->Config(true);
}

void ConfigChangeValue::OnClickSettings() {
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Popup);
    if (ManagerPopup::Instance) ManagerPopup::InstantiatePopupCanvas(ManagerPopup::Instance->templatePopupSettings);
}

}  // namespace game
