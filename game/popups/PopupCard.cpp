/*
 * Runs one event card from the turning tap to the money movement it orders. Config fills the card,
 * OnClickTurn starts the turn that Update follows, and OnClickPayReciveOK picks one path by pay
 * type. Each money path puts card machines inside the popup, and their callbacks come back later,
 * so a callback checks that the popup still exists and that `machine` or `receiverMachine` is
 * still the screen it was made for. Single movements are guarded by `settled`, the turns of
 * `reciveAll` by `turn`. An accepted movement goes to the ledger and the journal before the match
 * is saved.
 */
#include "game/popups/PopupCard.h"

#include <stdexcept>
#include <utility>

#include "engine/anim/TweenService.h"
#include "engine/layout/ArtName.h"
#include "engine/platform/Device.h"
#include "engine/time/Routine.h"
#include "game/core/Ledger.h"
#include "game/core/MatchJournal.h"
#include "game/core/NodeHandles.h"
#include "game/machines/ScreenMachine.h"
#include "game/popups/ManagerPopup.h"
#include "game/popups/PopupHelpPayPlayer.h"
#include "game/popups/SaveFailureNotice.h"
#include "game/services/ManagerAudio.h"
#include "game/services/ScreenInputValue.h"
#include "game/storage/ManagerStorage.h"
#include "game/table/ManagerGame.h"
#include "game/tween/TweenPosition.h"

namespace game {

namespace {

using Sound = ManagerAudio::SoundEffectTypes;
using PayType = CardUnexpected::PayType;
using TransactionType = Transaction::TransactionType;
using engine::scene::Node;
using ColorPinType = MyUtil::ColorPinType;

// The six pin colours a machine can offer. DisableColor accepts only these, and a receiver's
// machine walks the list to close the colours that are not his.
constexpr ColorPinType ALL_COLORS[] = {ColorPinType::Red,    ColorPinType::Green,  ColorPinType::Blue,
                                       ColorPinType::Purple, ColorPinType::Yellow, ColorPinType::Grey};

// Fast start, slow end: halfway through the time (0.5) the movement is already at 0.75.
float EaseOut(float t) { return 1.0f - (1.0f - t) * (1.0f - t); }

// Gives null for an empty handle, for a screen already being destroyed and for a node without a
// ScreenMachine, so callers need a single test.
ScreenMachine* MachineOf(const engine::scene::Handle<Node>& screen) {
    Node* node = screen.Get();
    return node && !node->IsDestroying() ? node->GetComponent<ScreenMachine>() : nullptr;
}

// A copy of a popup-manager template made a child of `parent` at `position`.
Node* CreateIn(const engine::scene::TemplateRef& screenTemplate, Node& parent, engine::scene::Vector3 position) {
    // A missing template gives null, which the callers must check.
    if (!screenTemplate) return nullptr;
    auto copy = screenTemplate.prototype->Clone();
    copy->position = position;
    return &parent.AddChild(std::move(copy));
}

}  // namespace

void PopupCard::Describe(engine::scene::ComponentType<PopupCard>& t) {
    t.Field("textTitle", &PopupCard::textTitle)
        .Field("textMessage", &PopupCard::textMessage)
        .Field("textAction", &PopupCard::textAction)
        .Field("textButton", &PopupCard::textButton)
        .Field("popupAnimator", &PopupCard::popupAnimator)
        .Field("backgroundCard", &PopupCard::backgroundCard)
        .Field("imagemButton", &PopupCard::imagemButton);
    engine::layout::ArtField(t, "backgroundGreen", &PopupCard::backgroundGreen);
    engine::layout::ArtField(t, "backgroundRed", &PopupCard::backgroundRed);
    t.Field("colorButtonGreen", &PopupCard::colorButtonGreen)
        .Field("colorTextGreen", &PopupCard::colorTextGreen)
        .Field("colorButtonRed", &PopupCard::colorButtonRed)
        .Field("colorTextRed", &PopupCard::colorTextRed)
        .Field("cardBack", &PopupCard::cardBack)
        .Field("cardFace", &PopupCard::cardFace)
        .Field("buttonSkip", &PopupCard::buttonSkip)
        .Field("backdrop", &PopupCard::backdrop)
        .Field("hint", &PopupCard::hint)
        .Handler("OnClickTurn", &PopupCard::OnClickTurn)
        .Handler("OnClickPayReciveOK", &PopupCard::OnClickPayReciveOK)
        .Handler("OnClickSkip", &PopupCard::OnClickSkip);
}

// Runs before Config has given the popup its card, so nothing here may depend on `cardUnexpected`.
void PopupCard::Awake() {
    ManagerAudio::Play(Sound::Popup);
    engine::platform::Device::Main().Vibrate();
}

// Lowers the paying flag only if this popup raised it through SetPayingPlayer, so closing a bank
// card leaves the flag as it stands. The step help is not a child of the popup and has to be
// removed here by hand.
void PopupCard::OnDestroy() {
    if (setPayingPlayer && ManagerGame::Instance) ManagerGame::Instance->isPayingPlayer = false;
    DestroyNode(pendingHelpPopup);
}

void PopupCard::Update() {
    if (turned && !turnOver) {
        const engine::ui::Animator* animator = popupAnimator.Get();
        // Without an animator or a current clip `playing` is false, and both blocks below run in
        // the same frame: the card is face up at once instead of waiting for an animation that
        // will not end.
        const engine::ui::AnimationClip* clip = animator ? animator->FindClip(animator->CurrentClip()) : nullptr;
        const bool playing = clip && animator->IsPlaying();
        // With a clip of 0.8 seconds the sides change at 0.4, when the card is seen edge-on. A
        // clip that has already stopped also counts, so a long frame cannot skip the change.
        if (!faceShown && (!playing || animator->ClipTime() >= clip->Length() * 0.5f)) {
            faceShown = true;
            if (Node* back = cardBack.Get()) back->SetActive(false);
            if (Node* face = cardFace.Get()) face->SetActive(true);
            // The texts would wrap anew at every width of the turn: they show once it is over.
            ShowTexts(false);
        }
        if (!playing) {
            turnOver = true;
            ShowTexts(true);
        }
    }
    // A step help closed by the back key runs no callback: its machine must read all the same.
    if (pendingHelpArm && (!pendingHelpPopup || pendingHelpPopup->IsDestroying())) {
        // Moved out and cleared before the call, so the machine is armed once and the next frame
        // finds nothing pending. A moved-from std::function has no guaranteed state, hence the
        // explicit nullptr.
        auto arm = std::move(pendingHelpArm);
        pendingHelpArm = nullptr;
        arm();
    }
}

// ---- The card ----

void PopupCard::Config(const CardUnexpected& card) {
    // The card is kept whole because its pay type, value and title are read again long after the
    // texts are set.
    cardUnexpected = card;
    if (auto* text = textTitle.Get()) text->SetText(card.title);
    if (auto* text = textMessage.Get()) text->SetText(card.message);
    if (auto* text = textAction.Get()) text->SetText(card.action);
    if (auto* text = textButton.Get()) {
        text->SetText(card.textButton);
        text->color = card.good ? colorTextGreen : colorTextRed;
    }
    if (auto* image = backgroundCard.Get()) image->SetSprite(card.good ? backgroundGreen : backgroundRed);
    if (auto* image = imagemButton.Get()) {
        image->color = card.good ? colorButtonGreen : colorButtonRed;
        // Scale zero hides the button without deactivating it; OnClickTurn grows it back to 1.
        image->GetNode().scale = {0.0f, 0.0f, 0.0f};
    }
}

// Works once: `turned` is never lowered again, and it is also what lets Update follow the
// animation and the action button respond.
void PopupCard::OnClickTurn() {
    if (turned) return;
    turned = true;
    ManagerAudio::Play(Sound::Click1);
    if (Node* node = hint.Get()) node->SetActive(false);
    if (auto* animator = popupAnimator.Get()) animator->SetTrigger(TRIGGER_TURN);
    // The button waits 0.5 seconds and grows for 1, so it has its full size 1.5 seconds after the
    // tap.
    if (auto* image = imagemButton.Get())
        engine::anim::TweenService::Main().Scale(*this, image->GetNode(), 1.0f, BUTTON_GROW_SECONDS,
                                                 {.delay = BUTTON_DELAY_SECONDS});
}

// Ignores a card still face down, a second tap and a popup already closing. `acted` goes up before
// the dispatch, so one card starts one path at most.
void PopupCard::OnClickPayReciveOK() {
    if (!turned || acted || GetNode().IsDestroying()) return;
    acted = true;
    ManagerAudio::Play(Sound::Click1);
    switch (cardUnexpected.payType) {
        case PayType::pay: Pay(); return;
        case PayType::payValue: PayValue(); return;
        case PayType::recive: Recive(); return;
        // The first turn starts with no receiver chosen and no list of payers; ReciveAll creates
        // the list.
        case PayType::reciveAll: ReciveAll(0, nullptr, nullptr); return;
        default: ClosePopup(); return;
    }
}

// The loop only checks that the colour is one of the known six. A value outside them ends in the
// exception rather than being passed to the machine.
void PopupCard::DisableColor(ScreenMachine& SM, ColorPinType color) {
    for (ColorPinType known : ALL_COLORS)
        if (known == color) {
            SM.RefuseColor(color);
            return;
        }
    throw std::runtime_error(ERROR_COLOR);
}

ScreenMachine* PopupCard::Machine() const { return MachineOf(machine); }

ScreenMachine* PopupCard::ReceiverMachine() const { return MachineOf(receiverMachine); }

// ---- Pay and receive from the bank ----

void PopupCard::Pay() {
    // Only the card's own panel goes. The root panel stays, because BankMachine hangs the machine
    // on it.
    if (Node* root = RootPanel())
        if (Node* panel = root->Find(CARD_PANEL)) panel->Destroy();
    BankMachine(MyUtil::ActionType::Payment, TransactionType::PayBank);
}

// The mirror of Pay: the same steps, with the bank paying the identified player.
void PopupCard::Recive() {
    if (Node* root = RootPanel())
        if (Node* panel = root->Find(CARD_PANEL)) panel->Destroy();
    BankMachine(MyUtil::ActionType::Deposit, TransactionType::ReceiveBank);
}

void PopupCard::BankMachine(MyUtil::ActionType action, TransactionType record) {
    // A payment between players left over on the table must not turn this machine into a transfer.
    if (ManagerGame::Instance) ManagerGame::Instance->isPayingPlayer = false;
    ShowBackdrop();
    Node* root = RootPanel();
    ScreenMachine* sm = root ? NewMachine(*root, 0.0f) : nullptr;
    if (!sm) return;
    // The callbacks hold handles instead of `this`, since the machine may call back when the popup
    // has gone; Get() then gives null and the call is dropped.
    Handle<PopupCard> self(this);
    Handle<Node> screen(&sm->GetNode());
    // Must be set before a callback can run, because both callbacks compare `machine` with their
    // own screen.
    machine = screen;
    const std::int64_t amount = cardUnexpected.value;
    std::function<void()> cancel;
    if (action == MyUtil::ActionType::Payment) {
        // Cancel closes the card with nothing recorded, but has no effect once the payment is
        // settled.
        cancel = [self, screen] {
            PopupCard* card = self.Get();
            if (!card || card->settled || card->machine != screen) return;
            card->ClosePopup();
        };
    } else {
        cancel = [] { throw std::runtime_error(ERROR_DEPOSIT_CANCEL); };  // a deposit offers no Cancel
    }
    sm->Configure(
        action, nullptr, amount,
        [self, screen, record, amount](PlayerRef player) {
            PopupCard* card = self.Get();
            if (!card || !player || card->settled || card->machine != screen) return;
            // Raised before anything is written, so a repeated confirmation cannot record the
            // movement twice.
            card->settled = true;
            Ledger::Append(player, record, amount);
            MatchJournal::RecordEventCard(card->cardUnexpected.title,
                                          record == TransactionType::PayBank ? MatchJournal::Kind::PayBank
                                                                             : MatchJournal::Kind::ReceiveBank,
                                          *player, amount);
            SaveMatch();
            card->ClosePopup();
        },
        std::move(cancel), nullptr, true);
    SlideMachine(*screen, true, nullptr);
}

// ---- Pay a typed amount ----

void PopupCard::PayValue() {
    // Unlike Pay, this keeps the card panel: the keypad and later the machine are its children,
    // and sliding the panel left brings each into view in turn.
    Node* root = RootPanel();
    Node* panel = root ? root->Find(CARD_PANEL) : nullptr;
    ManagerPopup* popups = ManagerPopup::Instance;
    if (!panel || !popups) return;
    ShowBackdrop();
    Node* pad = CreateIn(popups->TemplateInput, *panel, POS_KEYPAD);
    auto* input = pad ? pad->GetComponentInChildren<ScreenInputValue>() : nullptr;
    if (!input) return;
    // Remembered so that the keypad's callback is accepted only from this pad.
    keypad = pad;
    Handle<PopupCard> self(this);
    Handle<Node> padHandle(pad);
    input->Configure([self, padHandle](std::int64_t amount) {
        PopupCard* card = self.Get();
        if (card && card->keypad == padHandle) card->PayValueAmount(amount);
    });
    if (auto* slide = panel->GetComponent<TweenPosition>()) {
        // The pad sits at x 720 inside the panel, so moving the panel to -720 puts it at 0, the
        // middle.
        slide->Configure(TweenStatic::TweenType::None, Vector3{0.0f, 0.0f, 0.0f}, POS_PANEL_KEYPAD, SLIDE_SECONDS,
                         false, nullptr);
        slide->Play(0.0f);
    }
    // As in BankMachine, the flag is lowered so that the payment goes to the bank and not to a
    // player.
    if (ManagerGame::Instance) ManagerGame::Instance->isPayingPlayer = false;
}

void PopupCard::PayValueAmount(std::int64_t amount) {
    // Only the first OK opens the machine.
    if (machine || settled) return;
    Node* root = RootPanel();
    Node* panel = root ? root->Find(CARD_PANEL) : nullptr;
    // The machine is placed at x 1440 in the panel, which the slide below takes to -1440: again 0
    // on screen.
    ScreenMachine* sm = panel ? NewMachine(*panel, POS_MACHINE_PAY_VALUE.x) : nullptr;
    if (!sm) return;
    Handle<PopupCard> self(this);
    Handle<Node> screen(&sm->GetNode());
    machine = screen;
    if (auto* slide = panel->GetComponent<TweenPosition>()) {
        // Two movements of one second follow each other: the panel travels from the keypad to the
        // machine's place, and only then does the machine rise. Both handles are tested because
        // the popup may close during the slide.
        slide->Configure(TweenStatic::TweenType::None, POS_PANEL_KEYPAD, POS_PANEL_MACHINE, SLIDE_SECONDS, false,
                         [self, screen] {
                             PopupCard* card = self.Get();
                             if (Node* node = screen.Get(); card && node) card->SlideMachine(*node, true, nullptr);
                         });
        slide->Play(0.0f);
    } else {
        SlideMachine(*screen, true, nullptr);
    }
    // The amount charged is the one typed on the keypad; the card's own value is not used on this
    // path.
    sm->Configure(
        MyUtil::ActionType::Payment, nullptr, amount,
        [self, screen, amount](PlayerRef player) {
            PopupCard* card = self.Get();
            if (!card || !player || card->settled || card->machine != screen) return;
            card->settled = true;
            Ledger::Append(player, TransactionType::PayBank, amount);
            MatchJournal::RecordEventCard(card->cardUnexpected.title, MatchJournal::Kind::PayBank, *player, amount);
            SaveMatch();
            card->ClosePopup();
        },
        [self, screen] {
            PopupCard* card = self.Get();
            if (!card || card->settled || card->machine != screen) return;
            card->ClosePopup();
        },
        nullptr, true);
}

// ---- Every other player pays one player ----

void PopupCard::ReciveAll(int i, PlayerRef playerRecive, PlayerList playersRecived) {
    // `i` counts the turns finished, by payment or by skipping. With four players turns 0, 1 and 2
    // are played and the call with 3 closes the popup. The cast to int matters: with an empty
    // player list the limit is -1 and the popup closes, where an unsigned size minus one would
    // wrap to a huge number.
    turn = i;
    if (i >= static_cast<int>(MyUtil::players.size()) - 1) {
        ClosePopup();
        return;
    }
    Node* root = RootPanel();
    if (!root) return;
    if (i == 0) {
        if (Node* panel = root->Find(CARD_PANEL)) panel->Destroy();
        ShowBackdrop();
    }
    // One list is shared through the pointer by the callbacks of all turns, so a payer added in
    // one turn is known in the next.
    if (!playersRecived) playersRecived = std::make_shared<std::vector<PlayerRef>>();

    ScreenMachine* sm = NewMachine(*root, 0.0f);
    if (!sm) return;
    // The payer's machine refuses the unused colours, those who have paid and the receiver. A
    // skipped player is not in the list, so his colour stays open in later turns.
    sm->DisableUnusedColors();
    for (const PlayerRef& paid : *playersRecived)
        if (paid) DisableColor(*sm, paid->pinColorEnum);
    if (playerRecive) DisableColor(*sm, playerRecive->pinColorEnum);
    Handle<PopupCard> self(this);
    Handle<Node> screen(&sm->GetNode());
    machine = screen;
    // An empty receiver handle means the turn is waiting for its payer; the payer's callbacks and
    // OnClickSkip are refused while it is set.
    receiverMachine.Reset();
    SlideMachine(*screen, true, nullptr);

    const std::int64_t amount = cardUnexpected.value;
    // Identifying the payer records nothing yet. The transfer is written when the receiver
    // confirms, in ReciveAllReceived.
    sm->Configure(
        MyUtil::ActionType::Payment, nullptr, amount,
        [self, screen, i, playerRecive, playersRecived](PlayerRef payer) {
            PopupCard* card = self.Get();
            if (!card || !payer || card->machine != screen || card->receiverMachine) return;
            card->ReciveAllPayerPaid(i, playerRecive, playersRecived, payer);
        },
        [self, screen, i, playerRecive, playersRecived] {
            PopupCard* card = self.Get();
            if (!card || card->machine != screen || card->receiverMachine) return;
            // The payer is skipped.
            DestroyNode(screen);
            // The handle is emptied before the next turn puts its own machine there, so a late
            // callback from this screen no longer matches.
            card->machine.Reset();
            card->ReciveAll(i + 1, playerRecive, playersRecived);
        },
        nullptr, false);
    // Marks the payment as one between players; OnDestroy takes the mark back when the popup goes.
    SetPayingPlayer(true);
    ShowSkip(true);

    const std::string money = MyUtil::FormatTextMoney(amount);
    if (i == 0)
        OpenStepHelp(TITLE_STEP_1, (MyUtil::playWithCards ? TEXT_PAYER_CARD : TEXT_PAYER_COLOR) + money, screen);
    else if (MyUtil::playWithCards)
        Arm(screen);  // no help after the first turn: the reader starts at once
}

void PopupCard::ReciveAllPayerPaid(int i, PlayerRef playerRecive, PlayerList playersRecived, PlayerRef payer) {
    Node* root = RootPanel();
    Node* payerScreen = machine.Get();
    if (!root || !payerScreen) return;
    // The payer has paid: until the receiver confirms, the card cannot be thrown away.
    ShowSkip(false);
    SetBackKeyClosable(false);

    // Starts at the payer's x, so the receiver's machine rises where the payer's goes down.
    ScreenMachine* sm = NewMachine(*root, payerScreen->position.x);
    if (!sm) return;
    // The first confirmed turn chooses the receiver. Until then only the payer's colour is
    // refused, so he cannot receive his own payment; afterwards the receiver's colour is the one
    // left open.
    if (playerRecive) {
        for (ColorPinType color : ALL_COLORS)
            if (color != playerRecive->pinColorEnum) DisableColor(*sm, color);
    } else {
        DisableColor(*sm, payer->pinColorEnum);
    }
    Handle<PopupCard> self(this);
    Handle<Node> screen(&sm->GetNode());
    // From here a second answer from the payer's machine is ignored, as its callbacks check this
    // handle.
    receiverMachine = screen;
    // The payer's machine sinks first and the receiver's rises when that is done, about two
    // seconds together.
    SlideMachine(*payerScreen, false, [self, screen] {
        PopupCard* card = self.Get();
        if (Node* node = screen.Get(); card && node) card->SlideMachine(*node, true, nullptr);
    });
    const std::int64_t amount = cardUnexpected.value;
    // `turn` still equals `i` until the first confirmation moves it on, so a second one from the
    // same machine is refused.
    sm->Configure(
        MyUtil::ActionType::Deposit, playerRecive, amount,
        [self, screen, i, playersRecived, payer](PlayerRef receiver) {
            PopupCard* card = self.Get();
            if (!card || !receiver || card->receiverMachine != screen || card->turn != i) return;
            card->ReciveAllReceived(i, playersRecived, payer, receiver);
        },
        [] { throw std::runtime_error(ERROR_DEPOSIT_CANCEL); }, payer, false);

    const std::string money = MyUtil::FormatTextMoney(amount);
    if (i == 0)
        OpenStepHelp(TITLE_STEP_2, (MyUtil::playWithCards ? TEXT_RECEIVER_CARD : TEXT_RECEIVER_COLOR) + money, screen);
    else if (MyUtil::playWithCards)
        Arm(screen);
}

void PopupCard::ReciveAllReceived(int i, PlayerList playersRecived, PlayerRef payer, PlayerRef receiver) {
    // The turn is recorded once; the next one starts when the receipt has gone.
    turn = i + 1;
    // Listed before the next turn is built, whose machine refuses the colours found here.
    playersRecived->push_back(payer);
    Ledger::RecordTransfer(payer, receiver, cardUnexpected.value);
    MatchJournal::RecordEventCard(cardUnexpected.title, MatchJournal::Kind::Transfer, *payer, cardUnexpected.value,
                                  receiver.get());
    // The payer's machine has already slid out of view; the receiver's is kept a little longer to
    // send its receipt away.
    DestroyNode(machine);
    machine.Reset();
    // The paper leaves upwards while the buttons shrink, both in SLIDE_SECONDS. The delay below
    // has the same length, so changing one without the other would cut the movement or leave a
    // pause.
    if (ScreenMachine* sm = ReceiverMachine()) {
        auto& tweens = engine::anim::TweenService::Main();
        if (Node* paper = sm->rectTransPaper.Get()) tweens.MoveY(*this, *paper, PAPER_AWAY_Y, SLIDE_SECONDS);
        if (Node* buttons = sm->rectTransButtons.Get()) tweens.Scale(*this, *buttons, 0.0f, SLIDE_SECONDS);
    }
    SaveMatch();
    // Only now that the transfer is recorded and saved may the back key close the popup again.
    SetBackKeyClosable(true);
    // The routine belongs to this popup: `this` is alive when it fires.
    StartRoutine(engine::time::MakeDelay(SLIDE_SECONDS, [this, i, receiver, playersRecived] {
        // The receiver of this turn is handed on and stays the receiver for the rest of the card.
        ReciveAllNextTurn(i + 1, receiver, playersRecived);
    }));
}

// The old receiver's machine has to go first, or its handle would still mark the turn as waiting
// for a receiver.
void PopupCard::ReciveAllNextTurn(int i, PlayerRef playerRecive, PlayerList playersRecived) {
    DestroyNode(receiverMachine);
    receiverMachine.Reset();
    ReciveAll(i, std::move(playerRecive), std::move(playersRecived));
}

// Takes the same way as the machine's own Cancel, so skipping has one implementation. Nothing
// happens once a payer is accepted or his machine has finished.
void PopupCard::OnClickSkip() {
    if (receiverMachine) return;
    if (ScreenMachine* sm = Machine(); sm && !sm->IsFinished()) sm->OnClickCancel();
}

void PopupCard::OpenStepHelp(const char* title, const std::string& message, Handle<Node> screen) {
    auto arm = [screen] { Arm(screen); };
    ManagerPopup* popups = ManagerPopup::Instance;
    Node* popup = popups ? ManagerPopup::InstantiatePopupCanvas(popups->TemplatePopupHelpPayPlayer) : nullptr;
    auto* help = popup ? popup->GetComponentInChildren<PopupHelpPayPlayer>() : nullptr;
    // The help lives in the popup layer, beside the card: it goes when the card goes.
    DestroyNode(pendingHelpPopup);
    pendingHelpPopup = popup;
    // Dropped along with the earlier help, otherwise Update would see that popup gone and arm the
    // wrong machine.
    pendingHelpArm = nullptr;
    if (!MyUtil::playWithCards) {
        // The colour buttons are live already.
        if (help) help->Configure(title, message, nullptr);
        return;
    }
    // With no help to close, nothing would ever start the reader, so it starts now.
    if (!help) {
        arm();
        return;
    }
    Handle<PopupCard> self(this);
    // Whichever way the help closes, the reader is armed once: the button's callback clears the
    // pending one before Update can see the popup gone, and the back key leaves it for Update.
    pendingHelpArm = arm;
    help->Configure(title, message, [self, arm] {
        if (PopupCard* card = self.Get()) {
            card->pendingHelpArm = nullptr;
            card->pendingHelpPopup.Reset();
        }
        arm();
    });
}

// A screen that no longer exists is ignored, so a help closed after its machine has no effect.
void PopupCard::Arm(const Handle<Node>& screen) {
    if (ScreenMachine* sm = MachineOf(screen)) sm->EnableCardRead(0.0f);
}

// ---- Machines ----

ScreenMachine* PopupCard::NewMachine(Node& parent, float x) {
    ManagerPopup* popups = ManagerPopup::Instance;
    if (!popups) return nullptr;
    Node* screen = CreateIn(popups->TemplateScreenMachine, parent, Vector3{x, 0.0f, 0.0f});
    ScreenMachine* sm = screen ? screen->GetComponent<ScreenMachine>() : nullptr;
    if (!sm) {
        if (screen) screen->Destroy();
        return nullptr;
    }
    // Set after the copy exists, because the shift depends on where this machine's body lies in
    // its screen.
    screen->position.y = DownShift(*sm);
    return sm;
}

// Moves the whole screen so that its body lands on POS_MACHINE_DOWN: a body at 100 gives -1080 -
// 100 = -1180, and -1180 + 100 is -1080 again.
float PopupCard::DownShift(const ScreenMachine& sm) { return POS_MACHINE_DOWN - sm.BodyY(); }

// Up always means y 0, the screen's natural place; down is the parked position NewMachine starts
// from. `completion` may be empty.
void PopupCard::SlideMachine(Node& screen, bool up, std::function<void()> completion) {
    const ScreenMachine* sm = screen.GetComponent<ScreenMachine>();
    const float y = up || !sm ? 0.0f : DownShift(*sm);
    engine::anim::TweenService::Main().MoveY(*this, screen, y, SLIDE_SECONDS,
                                             {.curve = EaseOut, .onComplete = std::move(completion)});
}

// ---- The popup ----

Node* PopupCard::RootPanel() const { return GetNode().Child(0); }

void PopupCard::SetBackKeyClosable(bool closable) { GetNode().tag = closable ? TAG_BACK_KEY : ""; }

void PopupCard::ShowSkip(bool visible) {
    if (Node* skip = buttonSkip.Get()) skip->SetActive(visible);
}

// The button's caption is left out, since the button is hidden by its scale and not by this.
void PopupCard::ShowTexts(bool visible) {
    for (engine::ui::Text* text : {textTitle.Get(), textMessage.Get(), textAction.Get()})
        if (text) text->GetNode().SetActive(visible);
}

// Returns if the backdrop is already on, so a second call does not restart the fade. Alpha is
// zeroed before the tween, which then runs from clear to full in 0.4 seconds.
void PopupCard::ShowBackdrop() {
    Node* node = backdrop.Get();
    if (!node || node->ActiveSelf()) return;
    node->SetActive(true);
    node->tint.a = 0.0f;
    engine::anim::TweenService::Main().Alpha(*this, *node, 1.0f, BACKDROP_SECONDS);
}

// Lowering the flag does not clear `setPayingPlayer`: once this popup has raised it, OnDestroy
// still sees to it at the end.
void PopupCard::SetPayingPlayer(bool on) {
    if (on) setPayingPlayer = true;
    if (ManagerGame::Instance) ManagerGame::Instance->isPayingPlayer = on;
}

// The machines and the keypad are children of this node and go with it; the remaining cleanup is
// in OnDestroy.
void PopupCard::ClosePopup() { GetNode().Destroy(); }

// Does nothing without a storage manager. The result of the save goes to the failure notice with
// an empty continuation, so the callers carry on without waiting for it.
void PopupCard::SaveMatch() {
    if (ManagerStorage::Instance) SaveFailureNotice::After(ManagerStorage::Instance->SaveGame(), [] {});
}

}  // namespace game
