/*
 * Fills the settings popup from the current audio, storage and scene state when it starts, then
 * passes each touch on to the service that owns the setting. After writing to ManagerAudio or
 * ManagerStorage, the sound and symbol handlers redraw their own controls. Restart and finish go
 * through Confirm, which opens a second popup and runs the static RestartMatch or FinishMatch from
 * its yes button; being static, these two do not depend on this popup still existing. Each
 * Instance pointer is tested before use, and a missing service leaves its step undone or on a
 * default.
 */
#include "game/popups/PopupSettings.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "game/core/Ledger.h"
#include "game/core/MyUtil.h"
#include "game/core/Player.h"
#include "game/popups/ManagerPopup.h"
#include "game/popups/PopupMessageTitle.h"
#include "game/popups/SaveFailureNotice.h"
#include "game/services/ColorSymbol.h"
#include "game/services/ManagerAudio.h"
#include "game/setup/ManagerScene.h"
#include "game/storage/ManagerStorage.h"

namespace game {

namespace {

using engine::scene::Handle;
using engine::scene::Node;
using SceneType = ManagerScene::SceneType;

// Gives TOTAL when there is no scene manager, so Start treats that case like the time before the
// first scene switch, and RestartMatch leaves the balances alone.
SceneType CurrentScene() { return ManagerScene::Instance ? ManagerScene::Instance->actualScene : SceneType::TOTAL; }

void GoTo(SceneType scene) {
    if (ManagerScene::Instance) ManagerScene::Instance->ChangeScene(scene);
}

// Opens a yes/no confirmation; yes runs `onYes` and closes it, no only closes it.
void Confirm(const std::string& title, const std::string& message, std::function<void()> onYes) {
    if (!ManagerPopup::Instance) return;
    Node* node = ManagerPopup::InstantiatePopupCanvas(ManagerPopup::Instance->templatePopupMessageTitle);
    auto* popup = node ? node->GetComponent<PopupMessageTitle>() : nullptr;
    if (!popup) return;
    // The closures hold a handle instead of the raw pointer because onYes runs before close and
    // may change the scene, which can take the popup with it. Get then gives null and close does
    // nothing.
    Handle<Node> shown(node);
    auto close = [shown] {
        if (auto* n = shown.Get()) n->Destroy();
    };
    popup->ConfigurePopup(
        title, message,
        [onYes, close] {
            onYes();
            close();
        },
        close);
}

void Open(const engine::scene::TemplateRef& popupTemplate) {
    if (ManagerPopup::Instance) ManagerPopup::InstantiatePopupCanvas(popupTemplate);
}

}  // namespace

// The strings are written out separately from the member pointers, so renaming a member in C++
// does not change the name it is published under. A new control or click method needs its own
// entry here.
void PopupSettings::Describe(engine::scene::ComponentType<PopupSettings>& type) {
    type.Field("buttonSoundOnUp", &PopupSettings::buttonSoundOnUp)
        .Field("buttonSoundOnDown", &PopupSettings::buttonSoundOnDown)
        .Field("buttonSoundOffUp", &PopupSettings::buttonSoundOffUp)
        .Field("buttonSoundOffDown", &PopupSettings::buttonSoundOffDown)
        .Field("buttonRestartGame", &PopupSettings::buttonRestartGame)
        .Field("spriteRestartGame", &PopupSettings::spriteRestartGame)
        .Field("textRestartGame", &PopupSettings::textRestartGame)
        .Field("buttonFinishGame", &PopupSettings::buttonFinishGame)
        .Field("spriteFinishGame", &PopupSettings::spriteFinishGame)
        .Field("textFinishGame", &PopupSettings::textFinishGame)
        .Field("sliderMusic", &PopupSettings::sliderMusic)
        .Field("sliderSound", &PopupSettings::sliderSound)
        .Field("toggleSymbols", &PopupSettings::toggleSymbols)
        .Handler("OnChangeSymbols", &PopupSettings::OnChangeSymbols)
        .Handler("OnClickClose", &PopupSettings::OnClickClose)
        .Handler("OnClickSoundOn", &PopupSettings::OnClickSoundOn)
        .Handler("OnClickSoundOff", &PopupSettings::OnClickSoundOff)
        .Handler("OnClickRestartGame", &PopupSettings::OnClickRestartGame)
        .Handler("OnClickFinishGame", &PopupSettings::OnClickFinishGame)
        .Handler("OnClickChangeInitialValue", &PopupSettings::OnClickChangeInitialValue)
        .Handler("OnClickCredits", &PopupSettings::OnClickCredits);
}

void PopupSettings::Start() {
    // Without an audio service the popup shows sound as on, since only a service that reports mute
    // turns this to false.
    ShowSound(!(ManagerAudio::Instance && ManagerAudio::Instance->GetMute()));
    SetUpSliders();
    if (auto* toggle = toggleSymbols.Get()) {
        const bool on = ManagerStorage::Instance ? ManagerStorage::Instance->GetColorSymbols() != 0
                                                 : ColorSymbol::Enabled();
        // Set without notifying, so that opening the popup does not count as a change by the
        // player: OnChangeSymbols would play a click and store the value again. ShowSymbols is
        // therefore called by hand to draw the state.
        toggle->SetIsOnWithoutNotify(on);
        ShowSymbols(on);
    }
    SceneType scene = CurrentScene();
    const char* name = ManagerScene::SceneName(scene);
    // The log line comes before the check, so a scene without a name still leaves "TOTAL" in the
    // log ahead of the exception. Sound, sliders and symbols are already set up by then; the two
    // match buttons are not.
    engine::platform::Log::Write(name ? name : "TOTAL");
    if (!name) throw std::runtime_error("!!! ERRO !!! PopupSettings - Tipo de cena inexistente");
    // Each named scene sets both buttons, so neither keeps the look it has in the template. On
    // ChangeValue, for example, restart is drawn at alpha 0.3 and ignores touches while finish is
    // at alpha 1.
    switch (scene) {
        case SceneType::Intro:
        case SceneType::MainMenu:
            EnableButtonRestartGame(false);
            EnableButtonFinishGame(false);
            break;
        case SceneType::ChooseCardMode:
        case SceneType::ChooseGameMode:
        case SceneType::RegisterPlayers:
        case SceneType::ChangeValue:
            EnableButtonRestartGame(false);
            EnableButtonFinishGame(true);
            break;
        case SceneType::Game:
            EnableButtonRestartGame(true);
            EnableButtonFinishGame(true);
            break;
        case SceneType::TOTAL: break;
    }
}

void PopupSettings::OnClickClose() {
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::PopupClose);
    GetNode().Destroy();
}

void PopupSettings::OnClickSoundOn() {
    // The click sounds before unmuting, so it is silent when the sound was off.
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Click1);
    if (ManagerAudio::Instance) ManagerAudio::Instance->SetMute(false);
    ShowSound(true);
}

// Plays no click of its own, unlike OnClickSoundOn; the change shows only in the buttons.
void PopupSettings::OnClickSoundOff() {
    if (ManagerAudio::Instance) ManagerAudio::Instance->SetMute(true);
    ShowSound(false);
}

void PopupSettings::OnClickRestartGame() {
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Popup);
    // Nothing is changed by the click itself: the match stays as it is until yes is pressed in the
    // confirmation.
    Confirm(MyUtil::TEXT_RESTART_GAME_TITLE, MyUtil::TEXT_RESTART_GAME, &PopupSettings::RestartMatch);
}

void PopupSettings::OnClickFinishGame() {
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Popup);
    Confirm(MyUtil::TEXT_FINISH_GAME_TITLE, MyUtil::TEXT_FINISH_GAME, &PopupSettings::FinishMatch);
}

void PopupSettings::OnClickChangeInitialValue() {
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Popup);
    // The template is read through Instance before Open is entered, so the check inside Open comes
    // too late to protect this argument. The same holds for OnClickCredits.
    if (ManagerPopup::Instance) Open(ManagerPopup::Instance->templatePopupHelpBiggerFixed);
}

void PopupSettings::OnClickCredits() {
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Popup);
    if (ManagerPopup::Instance) Open(ManagerPopup::Instance->templatePopupCredits);
}

void PopupSettings::OnChangeSymbols() {
    auto* toggle = toggleSymbols.Get();
    if (!toggle) return;
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Click1);
    // The toggle already carries its new state when this runs, so isOn is the value to store, as 1
    // or 0. Without storage the drawing still follows the toggle.
    if (ManagerStorage::Instance) ManagerStorage::Instance->SetColorSymbols(toggle->isOn ? 1 : 0);
    ShowSymbols(toggle->isOn);
}

void PopupSettings::ShowSymbols(bool on) {
    auto* toggle = toggleSymbols.Get();
    if (!toggle) return;
    auto& node = toggle->GetNode();
    if (auto* track = node.GetComponent<engine::ui::Image>()) track->SetSprite(on ? "toggle_bg_on" : "toggle_bg_off");
    if (Node* knob = node.Child(0)) {
        if (auto* image = knob->GetComponent<engine::ui::Image>())
            image->SetSprite(on ? "toggle_knob_on" : "toggle_knob_off");
        // The sign picks the side: with KNOB_TRAVEL at 40 the knob sits at x = 40 when on and x =
        // -40 when off. Only x is written, so the knob keeps its height and depth.
        knob->position.x = (on ? 1.0f : -1.0f) * KNOB_TRAVEL;
    }
}

// Balances and ledger both start from the one amount read here, so they agree. The save comes
// after both, because it has to find the restarted match and not the old one.
void PopupSettings::RestartMatch() {
    ManagerStorage* storage = ManagerStorage::Instance;
    std::int64_t initialMoney = storage ? storage->GetInitialMoney() : ManagerStorage::DEFAULT_INITIAL_MONEY;
    if (CurrentScene() == SceneType::Game) {
        // Empty slots in the list are skipped. The players are changed in place, and the list
        // assigned afterwards holds the same Player objects, so their identity and order survive
        // the restart.
        for (const auto& player : MyUtil::players)
            if (player) player->money = initialMoney;
        MyUtil::players = std::vector<std::shared_ptr<Player>>(MyUtil::players);
    }
    Ledger::Open(initialMoney);
    engine::platform::Status saved = storage ? storage->SaveGame()
                                             : engine::platform::Status::Failure(
                                                   "Não foi possível salvar a partida. (no storage service)");
    // The scene change is handed over as a callback instead of being made here: after a failed
    // save it has to wait for the players to dismiss the notice. A failure does not undo the reset
    // already made in memory.
    SaveFailureNotice::After(saved, [] { GoTo(SceneType::Game); });
}

// A failed erase is only logged and the main menu opens regardless, so players cannot get stuck in
// a match they have ended.
void PopupSettings::FinishMatch() {
    if (ManagerStorage::Instance) {
        // A file that cannot be erased is offered for resumption at the next Play, where it can be refused.
        if (auto erased = ManagerStorage::Instance->EraseGameData(); !erased)
            engine::platform::Log::Write(erased.Error());
    }
    GoTo(SceneType::MainMenu);
}

void PopupSettings::EnableButtonRestartGame(bool enabled) {
    EnableButton(buttonRestartGame.Get(), spriteRestartGame.Get(), textRestartGame.Get(), enabled);
}

void PopupSettings::EnableButtonFinishGame(bool enabled) {
    EnableButton(buttonFinishGame.Get(), spriteFinishGame.Get(), textFinishGame.Get(), enabled);
}

// Each part may be missing and is then skipped. Only alpha is written, which keeps the colours of
// the picture, its icons and the label as they were.
void PopupSettings::EnableButton(engine::ui::Button* button, engine::ui::Image* sprite, engine::ui::Text* text,
                                 bool enabled) {
    float alpha = enabled ? ALPHA_ENABLED : ALPHA_DISABLED;
    if (button) button->SetInteractable(enabled);
    if (sprite) {
        // The picture and the icons drawn on it.
        std::vector<engine::ui::Image*> images;
        sprite->GetNode().GetComponentsInChildren(images);
        for (auto* image : images) image->color.a = alpha;
    }
    if (text) text->color.a = alpha;
}

void PopupSettings::SetUpSliders() {
    ManagerAudio* audio = ManagerAudio::Instance;
    if (SliderGeneric* music = sliderMusic.Get()) {
        // The value is placed before the handlers below are attached, so on this first set-up it
        // cannot reach them and store or sound anything.
        music->SetValue(audio ? audio->GetVolumeMusic() : ManagerStorage::DEFAULT_VOLUME);
        // The handlers look up Instance again at each call instead of capturing `audio`, since
        // they run long after this method has returned.
        music->onDrag = [](float volume) {
            if (ManagerAudio::Instance) ManagerAudio::Instance->PreviewVolumeMusic(volume);
        };
        music->onRelease = [](float volume) {
            if (ManagerAudio::Instance) ManagerAudio::Instance->SetVolumeMusic(volume);
        };
    }
    if (SliderGeneric* effects = sliderSound.Get()) {
        effects->SetValue(audio ? audio->GetVolumeSoundEffects() : ManagerStorage::DEFAULT_VOLUME);
        effects->onDrag = [](float volume) {
            if (ManagerAudio::Instance) ManagerAudio::Instance->PreviewVolumeSoundEffects(volume);
        };
        // A click at the new level, so that the players hear what they chose.
        effects->onRelease = [](float volume) {
            if (!ManagerAudio::Instance) return;
            // The volume has to be set before the click is played, or the click would be heard at
            // a level other than the one just stored.
            ManagerAudio::Instance->SetVolumeSoundEffects(volume);
            ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Click1);
        };
    }
}

// The four nodes work as two pairs, and exactly one pair is visible. With sound on, the "on"
// button is drawn down and the "off" button up; with sound off it is the reverse.
void PopupSettings::ShowSound(bool soundOn) {
    if (auto* n = buttonSoundOnDown.Get()) n->SetActive(soundOn);
    if (auto* n = buttonSoundOffUp.Get()) n->SetActive(soundOn);
    if (auto* n = buttonSoundOnUp.Get()) n->SetActive(!soundOn);
    if (auto* n = buttonSoundOffDown.Get()) n->SetActive(!soundOn);
}

}  // namespace game
