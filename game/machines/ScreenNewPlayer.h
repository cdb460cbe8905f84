#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeInfo.h"
#include "engine/scene/Vector3.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"
#include "game/cardreader/CardPosition.h"
#include "game/core/MyUtil.h"

namespace game {

// The screen on which one player is registered: a name pane, then a drawn card machine that takes the
// player's colour from a card (its reader) or from a colour circle, and prints a receipt with the new
// player and the players registered before. The receipt offers register another, redo and start match.
// The registration scene (ConfigRegisterPlayers) creates one screen per player; this screen hands it the
// player and asks it for the next screen or for the start of the match.
class ScreenNewPlayer : public engine::scene::Component {
    MAQ_COMPONENT(ScreenNewPlayer)
public:
    using Node = engine::scene::Node;
    using Text = engine::ui::Text;
    using Image = engine::ui::Image;
    using Vector3 = engine::scene::Vector3;
    using Color = engine::scene::Color;
    using ColorPinType = MyUtil::ColorPinType;
    template <class T>
    using Handle = engine::scene::Handle<T>;

    // Where the sliding pane stands while the name is typed, while the machine waits, and at the end.
    static constexpr Vector3 POS_Y_POPUP_STEP_NAME{0.0f, 0.0f, 0.0f};
    static constexpr Vector3 POS_Y_POPUP_STEP_MACHINE{-720.0f, 0.0f, 0.0f};
    static constexpr Vector3 POS_Y_POPUP_STEP_END{-1440.0f, 0.0f, 0.0f};
    static constexpr Vector3 POS_CARD_MACHINE_DOWN{720.0f, -1080.0f, 0.0f};
    static constexpr Vector3 POS_PAPER_DOWN{0.0f, -300.0f, -0.51f};
    static constexpr Vector3 POS_PAPER_UP{0.0f, 870.0f, -0.51f};
    // The machine's vertical position is machineScale × MACHINE_POS_FACTOR + MACHINE_POS_OFFSET.
    static constexpr float MACHINE_POS_FACTOR = 185.7143f;
    static constexpr float MACHINE_POS_OFFSET = -480.0f;
    // The printed paper: its top edge anchor lies PAPER_ANCHOR above the machine's centre and its centre
    // ends PAPER_END above the screen's centre, at PAPER_END_SCALE of its size.
    static constexpr float PAPER_ANCHOR = 821.0402f;
    static constexpr float PAPER_END = 103.6642f;
    static constexpr float PAPER_END_SCALE = 0.9f;
    // How far the paper leaves upward (divided by the machine scale).
    static constexpr float PAPER_LEAVE = 960.0f;
    // The receipt's rows of players registered before.
    static constexpr int PAPER_ROWS = 5;
    // Longest name, in characters: it fits the receipt, the ranking rows and the statements.
    static constexpr int NAME_CHARACTER_LIMIT = 12;
    // Shown under the name while it is as long as it may be (further keys add nothing).
    static inline const std::string TEXT_NAME_LIMIT = "Máximo de 12 caracteres";
    // Seconds before the reader takes a new card after a colour already taken.
    static constexpr float REARM_SECONDS = 1.0f;
    static constexpr float DIMMED_ALPHA = 0.3f;

    // Where the screen stands; a late call (a slide's end, a delayed arming) acts only in its own step.
    enum class Stage { Name, Machine, Printed, Finished };

    Vector3 POS_CARD_MACHINE_UP{720.0f, -350.0f, 0.0f};

    // State
    Color playerColor;
    Color playerDisabledColor;
    ColorPinType playerColorEnum = ColorPinType::Red;
    bool registered = false;
    float scaleCorrective = 1.0f;
    float posCorrective = 0.0f;

    // Template parts
    Handle<Node> stepMachine1;
    Handle<Node> stepMachine2;
    Handle<Node> popup;
    Handle<CardPosition> cardPosition;
    Handle<engine::ui::TextInput> inputName;
    Handle<Text> textStatus;
    Handle<Text> textButtonLabel;
    Handle<Text> textTitleStep1;
    Handle<Text> textMessageStep1;
    Handle<Text> textTitleStep2;
    Handle<Text> textMessageStep2a;
    Handle<Text> textMessageStep2b;
    Handle<Node> rectTransMachine;
    Handle<Node> rectTransPaper;
    Handle<Node> rectTransButtons;
    Handle<Text> textPlayerName;
    Handle<Image> iconPlayerColor;
    std::vector<Handle<Text>> textRegisteredPlayers;
    std::vector<Handle<Image>> iconRegisteredPlayers;
    Handle<Node> buttonRegister;
    Handle<Node> buttonRedo;
    Handle<Node> buttonStartMatch;
    Handle<Image> buttonRegisterSprite;
    Handle<Text> textRegisterPlayer1;
    Handle<Image> buttonStartGame;
    Handle<Text> textStartGame;
    Handle<Node> buttonHelp;
    Handle<Node> playerColorsWithoutCards;
    Handle<Node> buttonCircleRed;
    Handle<Node> buttonCircleBlue;
    Handle<Node> buttonCircleGreen;
    Handle<Node> buttonCirclePurple;
    Handle<Node> buttonCircleYellow;
    Handle<Node> buttonCircleGrey;
    Handle<Text> textMsg;

    static void Describe(engine::scene::ComponentType<ScreenNewPlayer>& type);

    // The first frame: name step, reader callback, limits, mode, free colours, machine scaled and placed.
    void Start() override;
    // A new screen size: the machine and a printed receipt as a fresh start at that size shows them.
    void OnScreenChanged() override;

    void OnClickNext();
    // The name field changed: at the limit the status line says so; below it the note goes.
    void OnNameChanged();
    void OnClickMachineHelp();
    void OnClickRegisterAnother();
    void OnClickRedo();
    void OnClickStartMatch();
    void OnClickPointRed();
    void OnClickPointGreen();
    void OnClickPointBlue();
    void OnClickPointPurple();
    void OnClickPointYellow();
    void OnClickPointGrey();
    void SetName(const std::string& name);

    // Step 1 is the name, step 2 the machine; any other step raises.
    void GoToStep(int step);
    // The instruction above the name input, by the number of players registered.
    void UpdateTextMsg();
    // A colour from the reader or a colour circle.
    void OnReadCard(ColorPinType pinColor);

    Stage CurrentStage() const { return stage; }
    // The name the receipt shows and the player gets: the typed one, or "Jogador N" when none was typed.
    std::string PlayerName() const;
    // The paper's final anchored vertical position for a machine of vertical scale s.
    static float PaperTargetY(float s);

private:
    void AddPlayer();
    void FillPaper();
    void PrintPaper();
    // The button row shrinks and the paper leaves upward; `then` runs when the paper is gone.
    void WithdrawPaper(std::function<void()> then);
    void RearmReader(float seconds);
    void SetBackButton(bool visible);
    void SetBackAction(std::function<void()> action);
    // The card mode's help and card area, or the colour mode's circles.
    void ShowPadControls(bool visible);
    void HideTakenColours();
    float MachineScale() const;
    std::string TypedName() const;

    Stage stage = Stage::Name;
    std::uint64_t machineUp = 0;  // the tween of the machine's way back up after a redo
    // Bumped whenever a pending re-arming must no longer take effect.
    std::uint64_t armGeneration = 0;
};

}  // namespace game
