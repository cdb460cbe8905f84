#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/services/SliderGeneric.h"

namespace game {

// The settings popup of every scene after the intro: sound on and off, the music and effects volumes
// (two sliders: heard while dragged, stored as MusicVolume and SoundVolume when let go), the colours'
// symbols on and off (stored at once), restart of the running match with the same players, end of the
// match, help and credits. Restart is offered on the game table
// only, finish from the game-mode screen on; both ask for a confirmation first.
class PopupSettings : public engine::scene::Component {
    MAQ_COMPONENT(PopupSettings)
public:
    static constexpr float ALPHA_ENABLED = 1.0f;
    static constexpr float ALPHA_DISABLED = 0.3f;

    engine::scene::Handle<engine::scene::Node> buttonSoundOnUp;
    engine::scene::Handle<engine::scene::Node> buttonSoundOnDown;
    engine::scene::Handle<engine::scene::Node> buttonSoundOffUp;
    engine::scene::Handle<engine::scene::Node> buttonSoundOffDown;
    engine::scene::Handle<engine::ui::Button> buttonRestartGame;
    engine::scene::Handle<engine::ui::Image> spriteRestartGame;
    engine::scene::Handle<engine::ui::Text> textRestartGame;
    engine::scene::Handle<engine::ui::Button> buttonFinishGame;
    engine::scene::Handle<engine::ui::Image> spriteFinishGame;
    engine::scene::Handle<engine::ui::Text> textFinishGame;
    engine::scene::Handle<SliderGeneric> sliderMusic;
    engine::scene::Handle<SliderGeneric> sliderSound;
    engine::scene::Handle<engine::ui::Toggle> toggleSymbols;
    // The knob's offset from the track's centre, toward the side its state names.
    static constexpr float KNOB_TRAVEL = 40.0f;

    static void Describe(engine::scene::ComponentType<PopupSettings>& type);

    // Shows the sound state, logs the current scene and enables the buttons by scene. Before the first
    // scene switch (scene TOTAL) it raises "!!! ERRO !!! PopupSettings - Tipo de cena inexistente".
    void Start() override;

    void OnClickClose();
    void OnClickSoundOn();
    void OnClickSoundOff();
    void OnClickRestartGame();
    void OnClickFinishGame();
    void OnClickChangeInitialValue();
    void OnClickCredits();
    // The "Símbolos nas cores" toggle changed: stores the setting "ColorSymbols".
    void OnChangeSymbols();

    // Turns the button's touch handling on or off and draws its picture (with the icons on it) and its
    // label at alpha 1 or 0.3.
    void EnableButtonRestartGame(bool enabled);
    void EnableButtonFinishGame(bool enabled);

    // The restart once confirmed: every balance back to the stored initial money (on the game table),
    // a fresh ledger, a save, and the game table from its first step.
    static void RestartMatch();
    // The end once confirmed: the saved match is erased and the main menu opens.
    static void FinishMatch();

private:
    void ShowSound(bool soundOn);
    // The sliders at the current volumes, and what they do when moved.
    void SetUpSliders();
    void ShowSymbols(bool on);
    static void EnableButton(engine::ui::Button* button, engine::ui::Image* sprite, engine::ui::Text* text,
                             bool enabled);
};

}  // namespace game
