#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeInfo.h"
#include "engine/scene/Vector3.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/CardUnexpected.h"
#include "game/core/MyUtil.h"
#include "game/core/Player.h"
#include "game/core/Transaction.h"

namespace game {

class ScreenMachine;

// An unexpected-event card: shown face down, turned by a tap (the animator's trigger "virar"), then its
// action button applies it. A player identifies himself on a card machine and pays the bank (`pay`, or
// `payValue` with an amount typed on a keypad first), receives from the bank (`recive`), or every other
// player in turn pays him (`reciveAll`); a `none` card only closes. Every movement is written to the
// ledger and saved. The machines and the keypad live inside the popup and die with it.
//
// The back key closes the card (nothing is recorded) except in the middle of a `reciveAll` turn, after
// the payer has paid and before the receiver has confirmed: the popup drops its back-key tag then.
class PopupCard : public engine::scene::Component {
    MAQ_COMPONENT(PopupCard)
public:
    using Node = engine::scene::Node;
    using Vector3 = engine::scene::Vector3;
    using PlayerRef = std::shared_ptr<Player>;
    using ColorPinType = MyUtil::ColorPinType;
    template <class T>
    using Handle = engine::scene::Handle<T>;

    // Where every machine of the popup starts: its drawing below the screen.
    static constexpr float POS_MACHINE_DOWN = -1080.0f;
    // Half the height of the frame the layouts are drawn on.
    static constexpr float FRAME_HALF_HEIGHT = 640.0f;
    static constexpr float SLIDE_SECONDS = 1.0f;
    static constexpr float BUTTON_DELAY_SECONDS = 0.5f;
    static constexpr float BUTTON_GROW_SECONDS = 1.0f;
    static constexpr float BACKDROP_SECONDS = 0.4f;
    // Where a receiver's paper goes when his turn is over.
    static constexpr float PAPER_AWAY_Y = 1680.0f;
    static constexpr Vector3 POS_KEYPAD{720.0f, 50.0f, 0.0f};
    static constexpr Vector3 POS_MACHINE_PAY_VALUE{1440.0f, 0.0f, 0.0f};
    static constexpr Vector3 POS_PANEL_KEYPAD{-720.0f, 0.0f, 0.0f};
    static constexpr Vector3 POS_PANEL_MACHINE{-1440.0f, 0.0f, 0.0f};
    static inline const std::string TRIGGER_TURN = "virar";
    static inline const std::string TAG_BACK_KEY = "PopupLevel1";
    static inline const std::string CARD_PANEL = "Popup";
    static inline const char* const TITLE_STEP_1 = "PASSO NÚMERO 1";
    static inline const char* const TITLE_STEP_2 = "PASSO NÚMERO 2";
    static inline const char* const TEXT_PAYER_CARD = "Encoste na máquina o cartão do jogador que irá pagar $ ";
    static inline const char* const TEXT_PAYER_COLOR = "Escolha a cor do jogador que irá pagar $ ";
    static inline const char* const TEXT_RECEIVER_CARD =
        "Agora encoste na máquina o cartão do jogador que irá receber $ ";
    static inline const char* const TEXT_RECEIVER_COLOR = "Agora escolha a cor do jogador que irá receber $ ";
    static inline const char* const ERROR_DEPOSIT_CANCEL =
        "!!! ERRO !!! ManagerGame - Não era pra cair aqui! O jogador recebe dinheiro mas está sem saldo?";
    static inline const char* const ERROR_COLOR = "!!! ERRO !!! PopupMachine - Tipo de cor inexistente";

    // Template parts
    Handle<engine::ui::Text> textTitle;
    Handle<engine::ui::Text> textMessage;
    Handle<engine::ui::Text> textAction;
    Handle<engine::ui::Text> textButton;
    Handle<engine::ui::Animator> popupAnimator;
    Handle<engine::ui::Image> backgroundCard;
    Handle<engine::ui::Image> imagemButton;
    std::string backgroundGreen;
    std::string backgroundRed;
    engine::scene::Color colorButtonGreen;
    engine::scene::Color colorTextGreen;
    engine::scene::Color colorButtonRed;
    engine::scene::Color colorTextRed;
    // The two sides of the card (the back shows until the turn is half done) and the button that lets a
    // player who cannot pay a `reciveAll` card pass his turn.
    Handle<Node> cardBack;
    Handle<Node> cardFace;
    Handle<Node> buttonSkip;
    // "Toque na carta para virar", under the face-down card.
    Handle<Node> hint;
    // The table's background, faded in behind the keypad and the machines.
    Handle<Node> backdrop;

    CardUnexpected cardUnexpected{"", "", "", "", 0, CardUnexpected::PayType::none, true};

    static void Describe(engine::scene::ComponentType<PopupCard>& type);

    // The `Popup` sound and one vibration.
    void Awake() override;
    // The face replaces the back halfway through the turn; a help popup closed by the back key still
    // lets its machine read.
    void Update() override;
    void OnDestroy() override;

    // Shows the card: texts, the lucky or unlucky face and colours, the action button hidden.
    void Config(const CardUnexpected& card);
    void OnClickTurn();
    void OnClickPayReciveOK();
    // The payer on show in a `reciveAll` turn passes (his machine's Cancel).
    void OnClickSkip();
    // Hides the colour's button on the machine and turns that player's card away; an impossible colour
    // raises "!!! ERRO !!! PopupMachine - Tipo de cor inexistente".
    static void DisableColor(ScreenMachine& SM, ColorPinType color);

    bool IsTurned() const { return turned; }
    // The turn's animation is over: the face shows at its full sharpness.
    bool IsTurnOver() const { return turnOver; }
    bool IsFaceShown() const { return faceShown; }
    // The machine waiting for a player (the payer's in a `reciveAll` turn), the receiver's, the keypad.
    ScreenMachine* Machine() const;
    ScreenMachine* ReceiverMachine() const;
    Node* Keypad() const { return keypad.Get(); }
    // The `reciveAll` turn under way (finished turns).
    int Turn() const { return turn; }

private:
    using PlayerList = std::shared_ptr<std::vector<PlayerRef>>;

    void Pay();
    void PayValue();
    void Recive();
    void ReciveAll(int i, PlayerRef playerRecive, PlayerList playersRecived);

    // One bank movement on a machine in the root panel: `record` for the identified player, then saved.
    void BankMachine(MyUtil::ActionType action, Transaction::TransactionType record);
    void PayValueAmount(std::int64_t amount);
    void ReciveAllPayerPaid(int i, PlayerRef playerRecive, PlayerList playersRecived, PlayerRef payer);
    void ReciveAllReceived(int i, PlayerList playersRecived, PlayerRef payer, PlayerRef receiver);
    void ReciveAllNextTurn(int i, PlayerRef playerRecive, PlayerList playersRecived);

    // A machine screen made from the popup manager's template inside `parent`, its drawing below the
    // screen (the whole screen is shifted, so the receipt and the buttons travel with it).
    ScreenMachine* NewMachine(Node& parent, float x);
    // Where a machine's drawing is parked below the screen: POS_MACHINE_DOWN on the 720 x 1280 frame the
    // layouts are drawn on and on shorter screens; on a taller screen as much further down as its bottom
    // edge lies lower, so that nothing of the machine (bubble, help button) shows at the bottom.
    static float MachineDownY();
    // Shift of a machine screen whose drawing sits at MachineDownY().
    static float DownShift(const ScreenMachine& machine);
    // Slides the machine screen so its drawing reaches its place (up) or MachineDownY() (down).
    void SlideMachine(Node& screen, bool up, std::function<void()> completion);
    // Opens a step help of `reciveAll`; with cards, closing it (by its button or the back key) arms `machine`.
    void OpenStepHelp(const char* title, const std::string& message, Handle<Node> machine);
    static void Arm(const Handle<Node>& machine);
    void SetBackKeyClosable(bool closable);
    void ShowSkip(bool visible);
    void ShowBackdrop();
    void ShowTexts(bool visible);
    void SetPayingPlayer(bool on);
    Node* RootPanel() const;
    void ClosePopup();
    static void SaveMatch();

    bool turned = false;
    bool faceShown = false;
    bool turnOver = false;
    bool acted = false;
    // Money moved and recorded for this card (single movements): nothing more is accepted.
    bool settled = false;
    bool setPayingPlayer = false;
    int turn = 0;
    Handle<Node> machine;
    Handle<Node> receiverMachine;
    Handle<Node> keypad;
    Handle<Node> pendingHelpPopup;
    std::function<void()> pendingHelpArm;
};

}  // namespace game
