/*
 * Records whether the match uses cards and moves on to player registration. Playing without cards
 * does both at once, whereas playing with cards only opens a warning and leaves both to the
 * callback given to it. The choice is kept in MyUtil::playWithCards, outside this component.
 */
#include "game/setup/ConfigChooseCardMode.h"

#include "game/core/MyUtil.h"
#include "game/popups/PopupCardWarning.h"
#include "game/setup/ManagerScene.h"
#include "game/setup/SetupActions.h"

namespace game {

ConfigChooseCardMode* ConfigChooseCardMode::Instance = nullptr;

void ConfigChooseCardMode::Describe(engine::scene::ComponentType<ConfigChooseCardMode>& type) {
    using T = ConfigChooseCardMode;
    type.Handler("OnClickWithCard", &T::OnClickWithCard)
        .Handler("OnClickWithoutCard", &T::OnClickWithoutCard)
        .Handler("OnClickSettings", &T::OnClickSettings)
        .Handler("OnClickBackToGameMode", &T::OnClickBackToGameMode);
}

void ConfigChooseCardMode::Awake() { Instance = this; }

void ConfigChooseCardMode::OnDestroy() {
    // The check keeps a late OnDestroy from wiping the pointer of an instance that woke in the
    // meantime.
    if (Instance == this) Instance = nullptr;
}

void ConfigChooseCardMode::OnClickWithCard() {
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Click1);
    if (!ManagerPopup::Instance) return;
    // The card mode is set only by the warning's OK.
    if (auto* warning = setup::OpenPopup<PopupCardWarning>(ManagerPopup::Instance->TemplatePopupCardWarning)) {
        // The callback captures nothing and looks up the scene manager when it runs, so it does
        // not need this component to be alive by then. Until it runs, playWithCards keeps its
        // earlier value.
        warning->ConfigurePopup([] {
            if (ManagerScene::Instance) ManagerScene::Instance->ChangeScene(ManagerScene::SceneType::RegisterPlayers);
            MyUtil::playWithCards = true;
        });
    }
}

void ConfigChooseCardMode::OnClickWithoutCard() {
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Click1);
    if (ManagerScene::Instance) ManagerScene::Instance->ChangeScene(ManagerScene::SceneType::RegisterPlayers);
    MyUtil::playWithCards = false;
}

void ConfigChooseCardMode::OnClickSettings() {
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Popup);
    if (ManagerPopup::Instance) ManagerPopup::InstantiatePopupCanvas(ManagerPopup::Instance->templatePopupSettings);
}

void ConfigChooseCardMode::OnClickBackToGameMode() {
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Back);
    if (ManagerScene::Instance) ManagerScene::Instance->ChangeScene(ManagerScene::SceneType::ChooseGameMode);
}

}  // namespace game
