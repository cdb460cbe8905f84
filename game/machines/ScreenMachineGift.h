#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeInfo.h"
#include "engine/scene/Vector3.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/cardreader/CardPosition.h"
#include "game/core/MyUtil.h"
#include "game/core/Player.h"
#include "game/machines/MachineReceipt.h"

namespace game {

// The card machine that collects a gift for one player from all the others. Configured with the total
// the receiver gets, it identifies the receiver by card or colour and prints a receipt with his old and
// new balance and one row for every other player (in roster order) with the share he pays. Done hands
// the receiver to the caller, who moves the money: the machine itself changes no balance.
//
// Any registered colour is accepted, again while the colour buttons are still reachable (the receipt is
// then prepared for the new receiver). Every way in is ignored once Done or Cancel has run, and while
// the table has gone back below the step this machine was opened at.
class ScreenMachineGift : public engine::scene::Component {
    MAQ_COMPONENT(ScreenMachineGift)
public:
    using Node = engine::scene::Node;
    using Text = engine::ui::Text;
    using Image = engine::ui::Image;
    using Vector3 = engine::scene::Vector3;
    using ActionType = MyUtil::ActionType;
    using ColorPinType = MyUtil::ColorPinType;
    using PlayerRef = std::shared_ptr<Player>;
    template <class T>
    using Handle = engine::scene::Handle<T>;

    static constexpr float POS_MACHINE_DOWN = MachineReceipt::POS_MACHINE_DOWN;
    // The paper's low and high places of the receipt; the printing moves compute their own.
    static constexpr Vector3 POS_PAPER_DOWN{0.0f, -300.0f, 0.0f};
    static constexpr Vector3 POS_PAPER_UP{0.0f, 870.0f, 0.0f};
    // Seconds before the reader accepts a new attempt after a card of nobody.
    static constexpr float REARM_SECONDS = 1.0f;

    // State
    ActionType actionType = ActionType::Deposit;
    // The receiver, once identified.
    PlayerRef player;
    // The total the receiver gets.
    std::int64_t amount = 0;
    std::function<void(PlayerRef)> callbackDone;
    std::function<void()> callbackCancel;
    float scaleCorrective = 1.0f;
    float posCorrective = 0.0f;
    // The body's anchored position once placed on the first frame.
    Vector3 posCardMachineUp;

    // Template parts
    Handle<CardPosition> cardPosition;
    Handle<Node> rectTransMachine;
    Handle<Node> rectTransPaper;
    Handle<Node> rectTransButtons;
    Handle<Node> buttonDone;
    Handle<Node> buttonCancel;
    Handle<Text> textPayOrReceive;
    Handle<Text> textValue;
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
    Handle<Text> textPlayerName;
    Handle<Image> spritePlayerColor;
    Handle<Text> textBalanceOldAmount;
    Handle<Text> textPayOrReceivePaper;
    Handle<Text> textPayOrReceivePaperAmount;
    Handle<Text> textBalanceNew;
    Handle<Text> textBalanceNewAmount;
    Handle<Node> paperOk;
    Handle<Node> paperNoMoney;
    Handle<Text> textNoMoney;
    // The givers' rows, parallel lists; the number of rows is the length of playerColors.
    std::vector<Handle<Text>> playerNames;
    std::vector<Handle<Image>> playerColors;
    std::vector<Handle<Text>> playerPays;

    static void Describe(engine::scene::ComponentType<ScreenMachineGift>& type);

    // Called right after creation, before the first frame; in card mode the reader is armed at once.
    void Configure(ActionType newActionType, PlayerRef newPlayer, std::int64_t newAmount,
                   std::function<void(PlayerRef)> newCallbackDone, std::function<void()> newCallbackCancel);
    // Shows exactly the colour buttons of the roster's players.
    void DisableUnusedColors();
    // A colour presented by the reader or by a colour button.
    void OnReadCard(ColorPinType pinColor);
    // Prepares the receipt for the current receiver.
    void UpdatePaperData();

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

    // The share each giver pays: `total` over `givers`, truncated toward zero (0 without givers).
    static std::int64_t Share(std::int64_t total, std::int64_t givers);
    // Done or Cancel ran: nothing more is accepted.
    bool IsFinished() const { return isFinished; }
    // A receipt has been printed at least once.
    bool HasPrinted() const { return hasPrinted; }

private:
    void BindReader();
    void ShowProblem();
    void RearmLater();
    void StopReader();
    // Nothing is accepted: finished, or taken away by the table's back button.
    bool IsClosed() const;

    bool isFinished = false;
    bool hasPrinted = false;
    // Bumped whenever a pending arming must no longer take effect (printed, finished).
    std::uint64_t armGeneration = 0;
};

}  // namespace game
