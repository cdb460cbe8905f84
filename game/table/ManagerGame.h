#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeInfo.h"
#include "engine/scene/Vector3.h"
#include "game/core/Player.h"
#include "game/core/Transaction.h"
#include "game/tween/TweenPosition.h"

namespace game {

class ScreenGameOver;
class ScreenMachine;

// The controller of the Game scene, the table on which a match is played. Its first view is the
// operation menu; an operation slides its screens into view one screen width further right each, on a
// horizontal strip, and finishing or cancelling it slides the strip back to the menu. `step` (1 to 4)
// tells which strip position shows; popupStep2..4 hold the screen placed at each.
//
// Callbacks of the step screens capture handles and are honoured only while their screen is still the
// one kept for its step: a late call (a second tap, a screen already sliding away) changes nothing.
class ManagerGame : public engine::scene::Component {
    MAQ_COMPONENT(ManagerGame)
public:
    using Node = engine::scene::Node;
    using Vector3 = engine::scene::Vector3;
    using PlayerRef = std::shared_ptr<Player>;
    template <class T>
    using Handle = engine::scene::Handle<T>;

    static ManagerGame* Instance;

    // Strip positions of steps 1 to 4 (layout units); replaced by the markers' positions on the first frame.
    static Vector3 POS_MAIN_1;
    static Vector3 POS_MAIN_2;
    static Vector3 POS_MAIN_3;
    static Vector3 POS_MAIN_4;
    // Where, inside the strip, the screen of step 2, 3 or 4 is placed.
    static constexpr Vector3 POS_POPUP_STEP_2{720.0f, 0.0f, 0.0f};
    static constexpr Vector3 POS_POPUP_STEP_3{1440.0f, 0.0f, 0.0f};
    static constexpr Vector3 POS_POPUP_STEP_4{2160.0f, 0.0f, 0.0f};
    static constexpr float SLIDE_SECONDS = 1.0f;

    static inline const char* const TITLE_PAY_PLAYER_STEP_1 = "PASSO NÚMERO 1";
    static inline const char* const TITLE_PAY_PLAYER_STEP_2 = "PASSO NÚMERO 2";
    static inline const char* const TEXT_PAYER_CARD = "Encoste na máquina o cartão do jogador que irá pagar $ ";
    static inline const char* const TEXT_PAYER_COLOR = "Escolha a cor do jogador que irá pagar $ ";
    static inline const char* const TEXT_RECEIVER_CARD =
        "Agora encoste na máquina o cartão do jogador que irá receber $ ";
    static inline const char* const TEXT_RECEIVER_COLOR = "Agora escolha a cor do jogador que irá receber $ ";
    static inline const char* const TITLE_RESET_LIFE = "VOLTAR PARA O INÍCIO";
    // How far (layout units, at machine scale 1) the gift receipt rises when it is confirmed.
    static constexpr float GIFT_PAPER_RISE = 960.0f;
    static constexpr float GIFT_PAPER_SECONDS = 1.5f;
    static inline const char* const ERROR_DEPOSIT_CANCEL =
        "!!! ERRO !!! ManagerGame - Não era pra cair aqui! O jogador recebe dinheiro mas está sem saldo?";

    // Set in the layout
    Handle<Node> T_POS_MAIN_1;
    Handle<Node> T_POS_MAIN_2;
    Handle<Node> T_POS_MAIN_3;
    Handle<Node> T_POS_MAIN_4;
    Handle<TweenPosition> tweenMain;
    Handle<Node> buttonBack;
    Handle<Node> popupStart;
    std::vector<Handle<Node>> desativeOnMiniGame;

    // State
    Handle<TweenPosition> mainTweenMachine;
    Handle<Node> popupInstantiate;
    std::int32_t step = 1;
    Handle<Node> popupStep2;
    Handle<Node> popupStep3;
    Handle<Node> popupStep4;
    // Transfer mode of the payment machine: on exactly while a payment between players is in progress.
    bool isPayingPlayer = false;
    // The gift flow: the gift each giver pays, and what the receiver gets (originalPrice × (N − 1)).
    std::int64_t originalPrice = 0;
    std::int64_t price = 0;
    // The bonus flow: the salary in play (the game's result once it has ended).
    std::int64_t salary = 0;
    // The salary flows, for the match journal: the profession chosen; with the bonus question answered,
    // whether the game was played, the profession's salary and the coins caught.
    std::string profession;
    bool bonusPlayed = false;
    std::int64_t bonusSalary = 0;
    std::int32_t bonusCatch = 0;

    static void Describe(engine::scene::ComponentType<ManagerGame>& type);

    void Awake() override;
    // The first frame: strip positions from the markers, back button hidden, the main card machine made
    // (below the popup layer).
    void Start() override;
    // Arms a transfer machine whose help popup went away without its close button (the back key).
    void Update() override;
    void OnDestroy() override;

    // Table buttons
    void OnClickStart();
    void OnClickBack();
    void OnClickSettings();
    void OnClickHelp();
    void OnClickRanking();
    void OnClickPayBank();
    void OnClickReceiveBank();
    void OnClickPayPlayer();
    void OnClickBalance();
    void OnClickReceiveSalary();
    void OnClickGift();
    void OnClickResetLife();
    void OnClickFinalBalance();

    // The balance machine identified a player: his statement at step 3.
    void CreateBalancePopup(PlayerRef player);
    // The gift choice found every player able to pay `price`: the gift machine at step 3. Ignored while a
    // step-3 screen exists (a second tap) or the gift choice is not the screen on show.
    void CreateMachineForGifts(std::int64_t price);
    // A plus (isPlus) or minus of the final-balance row `indice`: the keypad at step 3, whose amount is
    // added to or taken from that row's balance on the way back to step 2.
    void CreateFinalBalanceInput(bool isPlus, std::int32_t indice);
    // True only on the menu with no ranking open: an event card may be dealt.
    bool CanUnexpected() const;
    // Shows (true) or hides (false) the parts of the table listed in desativeOnMiniGame.
    void OnMiniGame(bool miniGame);

    // 1 does nothing; 2 to 4 destroy and forget that step's screen; other values raise an error.
    void ClearStep(std::int32_t stepToClear);
    // Destroys the screens of steps 4, 3 and 2 and forgets them.
    void ClearPopups();
    // Slides the main card machine from where it is to `pos` (EaseOut, one second).
    void AnimarMainMachine(Vector3 pos);

private:
    enum class Holder { Strip, MainMachine };

    // One slide of the strip (EaseOut, one second) with its completion, and the main machine with it.
    void Slide(Vector3 from, Vector3 to, std::function<void()> completion);
    // Slides the strip back from step `stepOf` to the one before; the screen of `stepOf` is destroyed
    // when it arrives (and forgotten, unless a new one took its place meanwhile).
    void SlideBackFrom(std::int32_t stepOf);
    // A copy of a popup-manager template placed on the strip (or the main machine) at `position`.
    Node* CreateStepScreen(const engine::scene::TemplateRef& screenTemplate, Holder holder, Vector3 position);
    // Step 1 to 2: the operation's first screen, strip from POS_MAIN_1 to POS_MAIN_2, back button shown.
    Node* OpenOperation(const engine::scene::TemplateRef& screenTemplate, Holder holder);
    // Step 2 to 3 or 3 to 4: the step's screen replaced by a new one and the strip moved one step on.
    Node* Advance(std::int32_t toStep, const engine::scene::TemplateRef& screenTemplate);
    // From step 3 or 4 back to the menu; the screens go when the strip arrives.
    void ReturnToMenu(std::int32_t fromStep);
    // A payment machine made the screen of step 3 or 4 (Advance); the caller configures it.
    ScreenMachine* AdvanceToMachine(std::int32_t toStep);
    // Opens the pay-player help popup; in card mode closing it arms the machine kept for `machineStep`.
    void OpenPayPlayerHelp(const char* title, const std::string& message, std::int32_t machineStep);
    // Arms the reader of the machine at `machineStep` if it is still the one that waits for a card.
    void ArmMachine(std::int32_t machineStep, Handle<Node> machine);
    void SetBackButton(bool visible);
    Handle<Node>& StepScreen(std::int32_t stepOf);
    static Vector3 StripPosition(std::int32_t stepOf);
    // Writes the match; a failed write is told to the players.
    static void SaveMatch();

    // The flows
    // Opens the keypad as the step-2 screen; its amount goes to `onAmount` with the keypad.
    void OpenAmountFlow(void (ManagerGame::*onAmount)(std::int64_t, Handle<Node>));
    void PayBankAmount(std::int64_t amount, Handle<Node> keypad);
    void ReceiveBankAmount(std::int64_t amount, Handle<Node> keypad);
    // The machine of a bank operation at step 3; Done records the movement and saves.
    void BankMachine(MyUtil::ActionType action, Transaction::TransactionType record, std::int64_t amount,
                     Handle<Node> keypad);
    void PayPlayerAmount(std::int64_t amount, Handle<Node> keypad);
    void PayPlayerPayer(std::int64_t amount, PlayerRef payer);
    void PayPlayerReceiver(std::int64_t amount, PlayerRef payer, PlayerRef receiver);

    // Salary: the choice, then the machine (ReciveSalary) or the bonus game first (MiniGame).
    void ReciveSalary(std::int64_t chosenSalary, Handle<Node> choice);
    void MiniGame(std::int64_t chosenSalary, Handle<Node> choice);
    // The bonus game (or its refusal) delivered the amount: the machine at the step-4 position, step 3.
    void OpenMachine(std::int64_t amount, Handle<Node> miniGame);
    void CloseBonusQuestion(Handle<Node> miniGame, bool play);
    // Gifts: the receiver confirmed on the gift machine.
    void GiftsDone(PlayerRef receiver, Handle<Node> machine);
    // Reset of life: the machine identified the player; the question at step 3.
    void ResetLifePlayer(PlayerRef player, Handle<Node> machine);
    // The final-balance screen kept at step 2, while it is live.
    ScreenGameOver* FinalBalanceScreen() const;
    // The keypad's amount for row `indice`: added (isPlus) or taken, then back to the rows.
    void FinalBalanceAmount(bool isPlus, std::int32_t indice, std::int64_t amount, Handle<Node> keypad);

    // A help popup of a transfer that must arm its machine once it is gone.
    Handle<Node> pendingHelpPopup;
    std::function<void()> pendingHelpArm;
    // The bonus question on show and the mini-game it belongs to: gone without an answer (the back
    // key), the flow goes back to the salary choice.
    Handle<Node> pendingBonusPopup;
    Handle<Node> pendingBonusGame;
    // The mini-game whose result has opened the salary machine.
    Handle<Node> bonusMachineGame;
    // The gift machine whose Done has been taken (its receipt is rising).
    Handle<Node> giftsDoneMachine;
};

}  // namespace game
