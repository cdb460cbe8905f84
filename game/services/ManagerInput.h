#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/TypeInfo.h"
#include "game/setup/ManagerScene.h"

namespace game {

// Gives the phone's back key one meaning everywhere. Once a frame, when Escape or the Android back key
// went up, or keypad 0 went down:
//   1. the topmost active popup tagged "PopupLevel2" is destroyed, else the topmost tagged "PopupLevel1"
//      (destroyed directly: none of its callbacks or sounds run), except a notice with only an OK
//      (PopupMessageTitleOk), whose OK the key presses, since the flow goes on from there;
//   2. else by ManagerScene's current scene: on the main menu a new quit question opens; in the player
//      registration, the initial value and the game table the visible "ButtonBack" button is clicked
//      through its own handling (or, when it is hidden, the visible "ButtonSettings" one); in the mode
//      choices the visible back button is clicked, and without one the key goes back one scene (card
//      mode to game mode, game mode to the main menu); the intro ignores it.
// Single instance, survives scene changes; a second copy destroys its own node.
class ManagerInput : public engine::scene::Component {
    MAQ_COMPONENT(ManagerInput)
public:
    static constexpr const char* TAG_POPUP_LEVEL_2 = "PopupLevel2";
    static constexpr const char* TAG_POPUP_LEVEL_1 = "PopupLevel1";
    static constexpr const char* TAG_BUTTON_BACK = "ButtonBack";
    static constexpr const char* TAG_BUTTON_SETTINGS = "ButtonSettings";
    static inline const std::string TEXT_QUIT = "Deseja sair?";

    static ManagerInput* Instance;

    static void Describe(engine::scene::ComponentType<ManagerInput>& type);
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // What one press of the back key does (Update calls it when the key is seen). A scene value outside
    // the table raises "!!! ERRO !!! ManagerInput - SceneType inexistente".
    void OnBackKey();

private:
    bool ClosePopup(const char* tag);
    // Clicks the visible button with the tag; false when there is none.
    bool PressTagged(const char* tag);
    void AskToQuit();
    void GoBackTo(ManagerScene::SceneType scene);
};

}  // namespace game
