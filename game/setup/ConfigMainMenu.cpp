/*
 * Runs the main menu's three buttons. Each handler plays a sound and then opens a popup from a
 * ManagerPopup template or asks ManagerScene for the next scene. Describe ties the handlers to the
 * text names by which they are bound.
 */
#include "game/setup/ConfigMainMenu.h"

#include "game/setup/ManagerScene.h"
#include "game/setup/SetupActions.h"
#include "game/storage/ManagerStorage.h"

namespace game {

ConfigMainMenu* ConfigMainMenu::Instance = nullptr;

void ConfigMainMenu::Describe(engine::scene::ComponentType<ConfigMainMenu>& type) {
    type.Handler("OnClickPlay", &ConfigMainMenu::OnClickPlay)
        .Handler("OnClickSettings", &ConfigMainMenu::OnClickSettings)
        .Handler("OnClickPastMatches", &ConfigMainMenu::OnClickPastMatches);
}

void ConfigMainMenu::Awake() { Instance = this; }

// Clears the pointer only if it is still its own, so a menu that woke later stays registered.
void ConfigMainMenu::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void ConfigMainMenu::OnClickPlay() {
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Click1);
    // HasSavedGame only tests that the file exists, so an unreadable save also leads to the popup.
    // Without a popup manager the new-match path is taken.
    if (ManagerStorage::Instance && ManagerStorage::Instance->HasSavedGame() && ManagerPopup::Instance) {
        ManagerPopup::InstantiatePopupCanvas(ManagerPopup::Instance->TemplateSavedGame);
        return;
    }
    if (ManagerScene::Instance) ManagerScene::Instance->ChangeScene(ManagerScene::SceneType::ChooseGameMode);
}

void ConfigMainMenu::OnClickSettings() {
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Popup);
    if (ManagerPopup::Instance) ManagerPopup::InstantiatePopupCanvas(ManagerPopup::Instance->templatePopupSettings);
}

}  // namespace game

namespace game {

void ConfigMainMenu::OnClickPastMatches() {
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Popup);
    if (ManagerPopup::Instance) ManagerPopup::InstantiatePopupCanvas(ManagerPopup::Instance->templatePopupPastMatches);
}

}  // namespace game
