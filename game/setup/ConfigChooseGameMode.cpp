/*
 * Keeps the two optional-mode flags in step with their toggles and hands them to the settings as 1
 * or 0. A toggle change reaches a handler without arguments, which finds the sender and passes it
 * to the overload that restyles the toggle and updates the flag. Those changes stay in this
 * component until confirming stores them and moves on to the card choice. The settings are also
 * written once at the start, from the flags' initial values.
 */
#include "game/setup/ConfigChooseGameMode.h"

#include "engine/platform/Settings.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/setup/ManagerScene.h"
#include "game/setup/SetupActions.h"
#include "game/storage/ManagerStorage.h"

namespace game {

ConfigChooseGameMode* ConfigChooseGameMode::Instance = nullptr;

void ConfigChooseGameMode::Describe(engine::scene::ComponentType<ConfigChooseGameMode>& type) {
    using T = ConfigChooseGameMode;
    type.Field("OnBackgroundToogle", &T::OnBackgroundToogle)
        .Field("OffBackgroundToogle", &T::OffBackgroundToogle)
        .Field("OnBackgroundButton", &T::OnBackgroundButton)
        .Field("OffBackgroundButton", &T::OffBackgroundButton)
        .Field("isBonus", &T::isBonus)
        .Field("isUnexpected", &T::isUnexpected);
    // Both toggle handlers are overloaded, so the cast is needed to pick the version without
    // arguments; the bare name would be ambiguous.
    type.Handler("OnChangeValueToogleBonus", static_cast<void (T::*)()>(&T::OnChangeValueToogleBonus))
        .Handler("OnChangeValueToogleUnexpected", static_cast<void (T::*)()>(&T::OnChangeValueToogleUnexpected))
        .Handler("OnClickButtonHelp", &T::OnClickButtonHelp)
        .Handler("OnClickConfirm", &T::OnClickConfirm)
        .Handler("OnClickSettings", &T::OnClickSettings)
        .Handler("OnClickBackToMenu", &T::OnClickBackToMenu);
}

void ConfigChooseGameMode::Awake() { Instance = this; }

void ConfigChooseGameMode::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void ConfigChooseGameMode::Start() {
    if (ManagerPopup::Instance) ManagerPopup::InstantiatePopupCanvas(ManagerPopup::Instance->TemplatePopupNewMod);
    // Overwrites whatever an earlier visit stored with the flags this component starts with, so
    // the settings agree with the fields before any toggle is touched.
    StoreModes();
}

void ConfigChooseGameMode::StoreModes() {
    // Stored, not flushed: the next flush of the settings writes them.
    auto& settings = engine::platform::Settings::Default();
    settings.SetInt(ManagerStorage::KEY_BONUS_GAME, isBonus ? 1 : 0);
    settings.SetInt(ManagerStorage::KEY_UNEXPECTED_GAME, isUnexpected ? 1 : 0);
}

void ConfigChooseGameMode::OnChangeValueToogleBonus() {
    // Without a sender there is no value to read, so the flag stays as it is.
    if (auto* toggle = engine::ui::Toggle::Sender()) OnChangeValueToogleBonus(*toggle);
}

void ConfigChooseGameMode::OnChangeValueToogleUnexpected() {
    if (auto* toggle = engine::ui::Toggle::Sender()) OnChangeValueToogleUnexpected(*toggle);
}

void ConfigChooseGameMode::OnChangeValueToogleBonus(engine::ui::Toggle& toggle) {
    ChangeToogle(toggle);
    isBonus = toggle.isOn;
}

void ConfigChooseGameMode::OnChangeValueToogleUnexpected(engine::ui::Toggle& toggle) {
    ChangeToogle(toggle);
    isUnexpected = toggle.isOn;
}

// Relies on the toggle's child order: child 0 is the knob and child 1 the label. A missing child
// or component is skipped and the rest is still restyled. With the current constants, turning on
// puts the knob at x = 40 and the label at grey 0.2; turning off gives x = -40 and grey 0.25.
void ConfigChooseGameMode::ChangeToogle(engine::ui::Toggle& toggle) {
    auto& node = toggle.GetNode();
    bool on = toggle.isOn;
    if (auto* background = node.GetComponent<engine::ui::Image>())
        background->SetSprite(on ? OnBackgroundToogle.name : OffBackgroundToogle.name);
    if (auto* knob = node.Child(0) ? node.Child(0)->GetComponent<engine::ui::Image>() : nullptr) {
        knob->SetSprite(on ? OnBackgroundButton.name : OffBackgroundButton.name);
        // The knob sits at the end of the track its state names.
        knob->GetNode().position.x = (on ? 1.0f : -1.0f) * KNOB_TRAVEL;
    }
    if (auto* label = node.Child(1) ? node.Child(1)->GetComponent<engine::ui::Text>() : nullptr) {
        float grey = on ? TEXT_GREY_ON : TEXT_GREY_OFF;
        label->color = {grey, grey, grey, 1.0f};
    }
}

void ConfigChooseGameMode::OnClickButtonHelp() {
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Help);
    if (ManagerPopup::Instance) ManagerPopup::InstantiatePopupCanvas(ManagerPopup::Instance->TemplatePopupNewMod);
}

void ConfigChooseGameMode::OnClickConfirm() {
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Click1);
    // Stores the flags before the scene change is requested. OnClickBackToMenu has no such call,
    // so toggles changed since Start are not stored when the player goes back.
    StoreModes();
    if (ManagerScene::Instance) ManagerScene::Instance->ChangeScene(ManagerScene::SceneType::ChooseCardMode);
}

void ConfigChooseGameMode::OnClickSettings() {
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Popup);
    if (ManagerPopup::Instance) ManagerPopup::InstantiatePopupCanvas(ManagerPopup::Instance->templatePopupSettings);
}

void ConfigChooseGameMode::OnClickBackToMenu() {
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Back);
    if (ManagerScene::Instance) ManagerScene::Instance->ChangeScene(ManagerScene::SceneType::MainMenu);
}

}  // namespace game
