#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/cardreader/CardPosition.h"
#include "game/core/MyUtil.h"
#include "game/core/Player.h"
#include "game/machines/MachineReceipt.h"

namespace game {

// The drawn card machine through which money leaves or reaches one player. Configured with an action
// (Payment or Deposit), an amount and two callbacks; it identifies the player by card (its reader) or by
// a colour button, prints a receipt with the old and the new balance (or a refusal when a payment
// exceeds the balance), and changes the balance only when the receipt's Done is pressed.
//
// In transfer mode (the table's isPayingPlayer) the payer's machine charges the payer as soon as he is
// identified and calls back at once; the receiver's machine (given the payer as player2) prints a
// receipt showing both players.
//
// Every way in (reader, colour buttons, Done, Cancel, delayed re-arming) is ignored once the machine
// has finished: money moves at most once per machine, whatever arrives while its screen slides away.
// A machine of the table's step 3 or 4 that the back button is taking away takes no colour either.
class ScreenMachine : public engine::scene::Component {
    MAQ_COMPONENT(ScreenMachine)
public:
    using Node = engine::scene::Node;
    using Text = engine::ui::Text;
    using Image = engine::ui::Image;
    using ActionType = MyUtil::ActionType;
    using ColorPinType = MyUtil::ColorPinType;
    using PlayerRef = std::shared_ptr<Player>;
    template <class T>
    using Handle = engine::scene::Handle<T>;

    static constexpr float POS_MACHINE_DOWN = MachineReceipt::POS_MACHINE_DOWN;
    // The body's vertical position is machineScale × MACHINE_POS_FACTOR + MACHINE_POS_OFFSET.
    static constexpr float MACHINE_POS_FACTOR = MachineReceipt::MACHINE_POS_FACTOR;
    static constexpr float MACHINE_POS_OFFSET = MachineReceipt::MACHINE_POS_OFFSET;
    // Seconds before the reader accepts a new attempt after a problem.
    static constexpr float REARM_SECONDS = 1.0f;
    // Seconds in which the waiting messages fade when the receipt prints.
    static constexpr float FADE_SECONDS = MachineReceipt::FADE_SECONDS;

    // State
    ActionType actionType = ActionType::Payment;
    PlayerRef player;
    PlayerRef player2;
    std::int64_t amount = 0;
    std::function<void(PlayerRef)> callbackDone;
    std::function<void()> callbackCancel;

    // Template parts
    Handle<CardPosition> cardPosition;
    Handle<Node> rectTransMachine;
    Handle<Node> rectTransPaper;
    Handle<Node> rectTransButtons;
    Handle<Node> buttonDone;
    Handle<Node> buttonCancel;
    Handle<Text> textPayOrReceive;
    Handle<Text> textValue;
    Handle<Node> textMortgagePrice;
    Handle<Node> textJuros;
    Handle<Text> textMortgagePriceAmount;
    Handle<Text> textJurosAmount;
    Handle<Node> stepMachine1;
    Handle<Node> stepMachine2;
    Handle<Text> textHelpMessage;
    Handle<Node> buttonHelp;
    Handle<Node> playerColorsWithoutCards;
    Handle<Text> textMessageMachine2a;
    Handle<Text> textMessageMachine2b;
    Handle<Node> playerColorRed;
    Handle<Node> playerColorBlue;
    Handle<Node> playerColorGreen;
    Handle<Node> playerColorPurple;
    Handle<Node> playerColorYellow;
    Handle<Node> playerColorGrey;
    Handle<Node> paperOk;
    Handle<Node> paperNoMoney;
    Handle<Node> paperPayPlayer;
    Handle<Text> textPlayerName;
    Handle<Image> spritePlayerColor;
    Handle<Text> textBalanceOldAmount;
    Handle<Text> textPayOrReceivePaper;
    Handle<Text> textPayOrReceivePaperAmount;
    Handle<Text> textBalanceNewAmount;
    Handle<Text> textMessage;
    Handle<Text> textNoMoney;
    Handle<Text> textPPBalance;
    Handle<Image> spritePPPlayer1Color;
    Handle<Text> textPPPlayer1Name;
    Handle<Text> textPPPlayer1OldBalance;
    Handle<Text> textPPPlayer1NewBalance;
    Handle<Image> spritePPPlayer2Color;
    Handle<Text> textPPPlayer2Name;
    Handle<Text> textPPPlayer2OldBalance;
    Handle<Text> textPPPlayer2NewBalance;

    static void Describe(engine::scene::ComponentType<ScreenMachine>& type);

    // Called right after creation, before the first frame. `player` may be empty (the machine identifies
    // him); with `startCardRead` false the reader waits for EnableCardRead. Colour mode never arms it here.
    void Configure(ActionType newActionType, PlayerRef newPlayer, std::int64_t newAmount,
                   std::function<void(PlayerRef)> newCallbackDone, std::function<void()> newCallbackCancel,
                   PlayerRef newPlayer2, bool startCardRead);
    // Arms the reader after `seconds` of game time (a wait of 0 lasts one frame).
    void EnableCardRead(float seconds);
    // Shows exactly the colour buttons of the roster's players, less the refused colours.
    void DisableUnusedColors();
    // Hides the colour's button and turns a card of that colour away with the two lines of the problem
    // bubble (by default "Essa cor não é a cor esperada." alone): the player of that colour is not the one
    // this machine waits for.
    void RefuseColor(ColorPinType color, std::string lineA = MyUtil::TEXT_ERROR_MACHINE_2a, std::string lineB = "");
    bool IsRefused(ColorPinType color) const;
    // The machine is left before it has finished (the table's back button): nothing more is accepted.
    void Abandon();
    // The help button opens what `help` opens instead of the card help, and shows in colour mode too.
    void SetHelp(std::function<void()> help);
    // A colour presented by the reader or by a colour button.
    void OnReadCard(ColorPinType pinColor);
    // The table has left this machine: its reader disarms and nothing more is accepted.
    void Withdraw();

    void OnClickPointRed();
    void OnClickPointGreen();
    void OnClickPointBlue();
    void OnClickPointPurple();
    void OnClickPointYellow();
    void OnClickPointGrey();
    void OnClickDone();
    void OnClickCancel();
    void OnClickMachineHelp();

    // The first frame: step 1, reader callback, mode texts and buttons, body scaled and placed.
    void Start() override;
    // A new screen size: the body and a printed receipt as a fresh start at that size shows them.
    void OnScreenChanged() override;

    // The paper's final anchored vertical position for a body of vertical scale s.
    static float PaperTargetY(float s);
    // The body's vertical position once placed: machineScale × MACHINE_POS_FACTOR + MACHINE_POS_OFFSET.
    float BodyY() const;
    // Done or Cancel ran, or a transfer's payer was charged: nothing more is accepted.
    bool IsFinished() const { return isFinished; }
    // A receipt (or refusal) has been printed at least once.
    bool HasPrinted() const { return hasPrinted; }

private:
    // Prepares the receipt for the current player (ordinary, refusal or transfer).
    void UpdatePaperData();
    // The four moves of the receipt animation, started together, and the waiting messages faded.
    void PrintPaper();
    // Step 2 with its current texts, and a new attempt accepted after REARM_SECONDS.
    void ShowProblem();
    // The bubbles stand centred when the help button beside them is hidden; a problem told in one line
    // takes the whole of its bubble instead of its upper half.
    void TidyBubbles();
    static constexpr float BUBBLE_PADDING = 24.0f;  // a one-line problem's margin inside its bubble
    void StopReader();
    void HideTableBackButton();
    struct Placement {
        engine::scene::Vector3 position;
        engine::scene::Vector2 size;
    };
    std::optional<Placement> messageAPlacement;   // the template's, kept at the first tidying
    std::optional<std::array<float, 2>> bubbleX;  // the two bubbles' template places beside the help button
    // Transfer mode applies to a payer's machine, and to a receiver's machine that knows its payer.
    bool IsTransferMode() const;
    // The table has gone back below step 3 while this machine is still kept for step 3 or 4.
    bool IsTakenAway() const;
    void OnReadCardTransfer(ColorPinType pinColor);
    void OnReadCardSingle(ColorPinType pinColor);
    Handle<Node> ColorButton(ColorPinType color) const;

    struct Refusal {
        ColorPinType color;
        std::string lineA;
        std::string lineB;
    };
    const Refusal* RefusalOf(ColorPinType color) const;

    bool isFinished = false;
    bool hasPrinted = false;
    std::vector<Refusal> refusedColors;
    std::function<void()> helpAction;
    // Bumped whenever a pending arming must no longer take effect (printed, finished).
    std::uint64_t armGeneration = 0;
};

}  // namespace game
