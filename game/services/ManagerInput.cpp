/*
 * Turns a back key press into one action, chosen by what is open at that moment. Update watches
 * the keys and calls OnBackKey, which tries the popups first and looks at ManagerScene's current
 * scene only when ClosePopup found none. ClosePopup and PressTagged report through their bool
 * whether they acted, and that result decides if the next fallback runs. Nothing is remembered
 * between presses: popups and buttons are looked up by tag each time.
 */
#include "game/services/ManagerInput.h"

#include <stdexcept>
#include <vector>

#include "engine/input/Input.h"
#include "engine/platform/Device.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/Button.h"
#include "game/core/SingleInstance.h"
#include "game/popups/ManagerPopup.h"
#include "game/popups/PopupGameOver.h"
#include "game/popups/PopupMessageTitle.h"
#include "game/popups/PopupMessageTitleOk.h"
#include "game/services/ManagerAudio.h"

namespace game {

using engine::input::Input;
using engine::input::Key;
using engine::scene::Node;
using SceneType = ManagerScene::SceneType;

ManagerInput* ManagerInput::Instance = nullptr;

void ManagerInput::Describe(engine::scene::ComponentType<ManagerInput>&) {}

void ManagerInput::Awake() { ClaimInstance(Instance, *this); }

void ManagerInput::OnDestroy() { ReleaseInstance(Instance, *this); }

void ManagerInput::Update() {
    if (Instance != this) return;
    const Input& input = Input::Main();
    // The tests are joined by ||, so several of these keys in one frame still make a single back
    // step.
    if (input.GetKeyUp(Key::Escape) || input.GetKeyUp(Key::AcBack) || input.GetKeyDown(Key::Keypad0)) OnBackKey();
}

void ManagerInput::OnBackKey() {
    // The || stops at the first success, so one press deals with at most one popup and the scene
    // beneath it does not react.
    if (ClosePopup(TAG_POPUP_LEVEL_2) || ClosePopup(TAG_POPUP_LEVEL_1)) return;
    ManagerScene* scenes = ManagerScene::Instance;
    if (!scenes) return;
    switch (scenes->actualScene) {
        case SceneType::Intro:
        case SceneType::TOTAL:  // still the intro: the scene value is set when it hands over
            return;
        case SceneType::MainMenu: AskToQuit(); return;
        case SceneType::ChooseGameMode:
            // The direct scene change is only for when no button was found; otherwise one press
            // would set off both.
            if (!PressTagged(TAG_BUTTON_BACK)) GoBackTo(SceneType::MainMenu);
            return;
        case SceneType::ChooseCardMode:
            if (!PressTagged(TAG_BUTTON_BACK)) GoBackTo(SceneType::ChooseGameMode);
            return;
        case SceneType::RegisterPlayers:
        case SceneType::ChangeValue:
        case SceneType::Game:
            if (!PressTagged(TAG_BUTTON_BACK)) PressTagged(TAG_BUTTON_SETTINGS);
            return;
    }
    // The listed scenes all return inside the switch, so only a value outside the enum's cases
    // gets here.
    throw std::runtime_error("!!! ERRO !!! ManagerInput - SceneType inexistente");
}

bool ManagerInput::ClosePopup(const char* tag) {
    engine::scene::SceneTree* tree = Tree();
    if (!tree) return false;
    std::vector<Node*> popups = tree->FindAllWithTag(tag);
    if (popups.empty()) return false;
    Node* top = popups.back();  // the last in drawing order: the one on top
    // A notice whose OK is the only way on acts as if its OK were pressed: its opener carries on there.
    if (auto* notice = top->GetComponentInChildren<PopupMessageTitleOk>(); notice && notice->functionButtonOk) {
        notice->OnClickOk();
        return true;
    }
    // The result of a finished match leads only to the main menu, as its button does.
    if (auto* result = top->GetComponentInChildren<PopupGameOver>()) {
        result->OnClickBackStart();
        return true;
    }
    // A notice that has no OK callback also ends here, since there is nothing for its OK to carry
    // on.
    top->Destroy();
    return true;
}

bool ManagerInput::PressTagged(const char* tag) {
    engine::scene::SceneTree* tree = Tree();
    if (!tree) return false;
    Node* node = tree->FindWithTag(tag);
    if (!node) return false;
    engine::ui::Button* button = node->GetComponentInChildren<engine::ui::Button>();
    if (!button) return false;
    // Only finding the button counts: the result is true whatever the button's handler does.
    button->Press();
    return true;
}

void ManagerInput::AskToQuit() {
    ManagerPopup* popups = ManagerPopup::Instance;
    if (!popups) return;
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Popup);
    Node* popup = ManagerPopup::InstantiatePopupCanvas(popups->templatePopupMessageTitle);
    if (!popup) return;
    auto* question = popup->GetComponentInChildren<PopupMessageTitle>();
    if (!question) return;
    // The answer comes in a later frame, when the popup may already be gone. The handle is asked
    // again at that time, where a captured raw pointer could dangle.
    engine::scene::Handle<Node> opened(popup);
    question->ConfigurePopup(
        "", TEXT_QUIT, [] { engine::platform::Device::Main().RequestQuit(); },
        [opened] {
            if (Node* node = opened.Get()) node->Destroy();
        });
}

void ManagerInput::GoBackTo(SceneType scene) {
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Back);
    if (ManagerScene::Instance) ManagerScene::Instance->ChangeScene(scene);
}

}  // namespace game
