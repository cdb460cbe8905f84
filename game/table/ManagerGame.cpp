/*
 * Runs the game table as a horizontal strip of up to four positions: the menu, then the screens of
 * the operation in progress. A menu button opens a screen at step 2, its answer advances to a card
 * machine or question, and the finished machine slides back to the menu, writes the ledger and
 * journal and saves the match. Callbacks arrive late, so they hold handles and act only if the
 * step and the screen on show are still the ones they were made for. For that reason the step
 * changes at once, while old screens are destroyed when the slide ends. The bonus game is the
 * exception in numbering: its machine stands at the fourth position while the step stays 3.
 */
#include "game/table/ManagerGame.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "engine/anim/TweenService.h"
#include "engine/platform/Settings.h"
#include "engine/scene/SceneTree.h"
#include "engine/ui/Button.h"
#include "game/cardreader/CardPosition.h"
#include "game/core/JournalText.h"
#include "game/core/Ledger.h"
#include "game/core/MatchJournal.h"
#include "game/core/MoneyMath.h"
#include "game/core/MyUtil.h"
#include "game/core/NodeHandles.h"
#include "game/machines/MachineReceipt.h"
#include "game/machines/ScreenBalance.h"
#include "game/machines/ScreenBalanceMachine.h"
#include "game/machines/ScreenMachine.h"
#include "game/machines/ScreenMachineGift.h"
#include "game/machines/ScreenResetLife.h"
#include "game/machines/ScreenResetLifeMachine.h"
#include "game/minigame/ManagerMiniGame.h"
#include "game/popups/ManagerPopup.h"
#include "game/popups/PopupConfirmBonus.h"
#include "game/popups/PopupHelpPayPlayer.h"
#include "game/popups/PopupHistory.h"
#include "game/popups/PopupUndo.h"
#include "game/popups/SaveFailureNotice.h"
#include "game/services/ManagerAudio.h"
#include "game/services/ManagerInput.h"
#include "game/services/ScreenInputValue.h"
#include "game/setup/ManagerScene.h"
#include "game/storage/ManagerStorage.h"
#include "game/table/PlayerFinalBalance.h"
#include "game/table/ScreenGameOver.h"
#include "game/table/ScreenReceiveGifts.h"
#include "game/table/ScreenReceiveSalary.h"
#include "game/tween/TweenScale.h"

namespace game {

namespace {

using Sound = ManagerAudio::SoundEffectTypes;
using TransactionType = Transaction::TransactionType;
using engine::scene::Node;

constexpr const char* ERROR_STEP = "!!! ERRO !!! ManagerGame - Step inexistente: ";
constexpr const char* ERROR_BACK = "!!! ERRO !!! ManagerGame - Passo inesperado";
constexpr const char* POPUP_LAYER = "CanvasPopup";

// Accepts a null screen, so callers can pass a handle's Get() without checking it first.
ScreenBalanceMachine* BalanceMachineOf(Node* screen) {
    return screen ? screen->GetComponentInChildren<ScreenBalanceMachine>() : nullptr;
}

}  // namespace

ManagerGame* ManagerGame::Instance = nullptr;
// Defaults for a scene without markers, one screen width of 720 apart. Start overwrites each one
// whose marker exists. They are static, so replaced values remain for a later table.
engine::scene::Vector3 ManagerGame::POS_MAIN_1{0.0f, 0.0f, 0.0f};
engine::scene::Vector3 ManagerGame::POS_MAIN_2{-720.0f, 0.0f, 0.0f};
engine::scene::Vector3 ManagerGame::POS_MAIN_3{-1440.0f, 0.0f, 0.0f};
engine::scene::Vector3 ManagerGame::POS_MAIN_4{-2160.0f, 0.0f, 0.0f};

// The quoted names are registration keys, separate from the C++ identifiers. Renaming a member
// must leave its string alone unless whatever refers to that key changes with it.
void ManagerGame::Describe(engine::scene::ComponentType<ManagerGame>& t) {
    t.Field("T_POS_MAIN_1", &ManagerGame::T_POS_MAIN_1)
        .Field("T_POS_MAIN_2", &ManagerGame::T_POS_MAIN_2)
        .Field("T_POS_MAIN_3", &ManagerGame::T_POS_MAIN_3)
        .Field("T_POS_MAIN_4", &ManagerGame::T_POS_MAIN_4)
        .Field("tweenMain", &ManagerGame::tweenMain)
        .Field("buttonBack", &ManagerGame::buttonBack)
        .Field("popupStart", &ManagerGame::popupStart)
        .Field("desativeOnMiniGame", &ManagerGame::desativeOnMiniGame)
        .Handler("OnClickStart", &ManagerGame::OnClickStart)
        .Handler("OnClickBack", &ManagerGame::OnClickBack)
        .Handler("OnClickSettings", &ManagerGame::OnClickSettings)
        .Handler("OnClickHelp", &ManagerGame::OnClickHelp)
        .Handler("OnClickRanking", &ManagerGame::OnClickRanking)
        .Handler("OnClickPayBank", &ManagerGame::OnClickPayBank)
        .Handler("OnClickReceiveBank", &ManagerGame::OnClickReceiveBank)
        .Handler("OnClickPayPlayer", &ManagerGame::OnClickPayPlayer)
        .Handler("OnClickBalance", &ManagerGame::OnClickBalance)
        .Handler("OnClickReceiveSalary", &ManagerGame::OnClickReceiveSalary)
        .Handler("OnClickGift", &ManagerGame::OnClickGift)
        .Handler("OnClickResetLife", &ManagerGame::OnClickResetLife)
        .Handler("OnClickFinalBalance", &ManagerGame::OnClickFinalBalance)
        .Handler("OnClickUndo", &ManagerGame::OnClickUndo)
        .Handler("OnClickHistory", &ManagerGame::OnClickHistory);
}

void ManagerGame::Awake() {
    Instance = this;
    step = 1;
    isPayingPlayer = false;
}

void ManagerGame::OnDestroy() {
    // Another table's Awake may already have taken over Instance, and clearing it then would lose
    // the newer table.
    if (Instance == this) Instance = nullptr;
}

void ManagerGame::Start() {
    if (Node* marker = T_POS_MAIN_1.Get()) POS_MAIN_1 = marker->position;
    if (Node* marker = T_POS_MAIN_2.Get()) POS_MAIN_2 = marker->position;
    if (Node* marker = T_POS_MAIN_3.Get()) POS_MAIN_3 = marker->position;
    if (Node* marker = T_POS_MAIN_4.Get()) POS_MAIN_4 = marker->position;
    SetBackButton(false);
    buttonUndo = GetNode().Find(UNDO_BUTTON_PATH);
    RefreshUndoButton();

    // The main card machine lives in the machine layer, which the popup manager adds on top of the
    // scene; the popup layer (with the back and settings buttons) must stay above it.
    if (ManagerPopup* popups = ManagerPopup::Instance; popups && popups->MainCanvasMachine) {
        // Called for its effect, the result is dropped. It has to precede the reordering below,
        // because a machine layer added afterwards would lie over the popups.
        popups->GetMainCanvasMachine();
        if (engine::scene::SceneTree* tree = Tree())
            if (Node* layer = tree->SceneRoot().Find(POPUP_LAYER)) layer->SetSiblingIndex(-1);
    }
}

void ManagerGame::Update() {
    // Polled each frame because the button depends on both the step and the journal, which change
    // in many places.
    RefreshUndoButton();
    // The help popup of a transfer closed without its button (the back key destroys it directly):
    // the machine behind it must read cards all the same.
    if (pendingHelpArm && !pendingHelpPopup) {
        auto arm = std::move(pendingHelpArm);
        // Cleared before the call, since a moved-from std::function need not be empty. Were it
        // still set, the next frame would arm the machine again.
        pendingHelpArm = nullptr;
        arm();
    }
    // The bonus question went away unanswered (the back key): back to the salary choice.
    if (pendingBonusGame && !pendingBonusPopup) {
        Handle<Node> game = pendingBonusGame;
        pendingBonusGame.Reset();
        // If the step or the screen has changed meanwhile, another path has already left the game
        // and there is nothing to go back from.
        if (step == 3 && popupStep3 == game) {
            OnMiniGame(true);
            OnClickBack();
            // MiniGame hid the back button and the step-3 branch of OnClickBack does not show it,
            // so the salary choice would be left without one.
            SetBackButton(true);
        }
    }
}

// ---- Strip ----

engine::scene::Vector3 ManagerGame::StripPosition(std::int32_t stepOf) {
    switch (stepOf) {
        case 1: return POS_MAIN_1;
        case 2: return POS_MAIN_2;
        case 3: return POS_MAIN_3;
        case 4: return POS_MAIN_4;
        default: throw std::runtime_error(ERROR_STEP + std::to_string(stepOf));
    }
}

// Returns the field itself, so callers can assign or reset the slot through it. Step 1 is the menu
// and has no slot: asking for it throws.
engine::scene::Handle<Node>& ManagerGame::StepScreen(std::int32_t stepOf) {
    switch (stepOf) {
        case 2: return popupStep2;
        case 3: return popupStep3;
        case 4: return popupStep4;
        default: throw std::runtime_error(ERROR_STEP + std::to_string(stepOf));
    }
}

// Moves the strip and the machine layer together. The completion belongs to the strip's tween
// alone, so it is not run a second time by the machine layer.
void ManagerGame::Slide(Vector3 from, Vector3 to, std::function<void()> completion) {
    if (TweenPosition* strip = tweenMain.Get()) {
        strip->Configure(TweenStatic::TweenType::EaseOut, from, to, SLIDE_SECONDS, false, std::move(completion));
        strip->Play(0.0f);
    }
    AnimarMainMachine(to);
}

void ManagerGame::AnimarMainMachine(Vector3 pos) {
    // Looked up on first use and again whenever the handle has gone empty, so a recreated machine
    // layer is found.
    if (!mainTweenMachine && ManagerPopup::Instance && ManagerPopup::Instance->MainCanvasMachine)
        if (Node* main = ManagerPopup::Instance->GetMainCanvasMachine())
            mainTweenMachine = main->GetComponent<TweenPosition>();
    TweenPosition* machine = mainTweenMachine.Get();
    if (!machine) return;
    // Starts from where the layer stands now rather than from the strip's start, so a slide begun
    // during another continues without a jump.
    machine->Configure(TweenStatic::TweenType::EaseOut, machine->GetNode().position, pos, SLIDE_SECONDS, false,
                       nullptr);
    machine->Play(0.0f);
}

void ManagerGame::ClearStep(std::int32_t stepToClear) {
    // The menu is part of the strip and is not destroyed. The early return also keeps step 1 away
    // from StepScreen, which would throw.
    if (stepToClear == 1) return;
    if (stepToClear < 1 || stepToClear > 4) throw std::runtime_error(ERROR_STEP + std::to_string(stepToClear));
    Handle<Node>& screen = StepScreen(stepToClear);
    DestroyNode(screen);
    // Emptied at once, so comparisons with this slot stop matching without waiting for the node to
    // be gone.
    screen.Reset();
}

void ManagerGame::ClearPopups() {
    ClearStep(4);
    ClearStep(3);
    ClearStep(2);
}

void ManagerGame::SetBackButton(bool visible) {
    if (Node* back = buttonBack.Get()) back->SetActive(visible);
}

Node* ManagerGame::CreateStepScreen(const engine::scene::TemplateRef& screenTemplate, Holder holder, Vector3 position) {
    ManagerPopup* popups = ManagerPopup::Instance;
    if (!popups || !screenTemplate) return nullptr;
    Node* parent = nullptr;
    // A screen meant for the machine layer goes onto the strip when the popup manager has no such
    // layer.
    if (holder == Holder::MainMachine && popups->MainCanvasMachine)
        parent = popups->GetMainCanvasMachine();
    else if (TweenPosition* strip = tweenMain.Get())
        parent = &strip->GetNode();
    if (!parent) return nullptr;
    // The position is set before the copy joins the tree. The parent then owns it, and the
    // returned pointer is only a reference for the caller to look up components.
    auto copy = screenTemplate.prototype->Clone();
    copy->position = position;
    return &parent->AddChild(std::move(copy));
}

// Common opening of the menu's operations. Leftovers of an earlier operation are cleared first,
// because its screens stay alive until their return slide ends. Step 2 and the back button are set
// even when no screen could be made, so the player can still return to the menu.
Node* ManagerGame::OpenOperation(const engine::scene::TemplateRef& screenTemplate, Holder holder) {
    ManagerAudio::Play(Sound::Click1);
    ClearPopups();
    Node* screen = CreateStepScreen(screenTemplate, holder, POS_POPUP_STEP_2);
    popupStep2 = screen;
    Slide(POS_MAIN_1, POS_MAIN_2, nullptr);
    step = 2;
    isPayingPlayer = false;
    SetBackButton(true);
    return screen;
}

// Expects step 3 or 4 and that the strip stands at the step before. The new screen is stored in
// its slot before returning, so callers can take the slot's handle as the identity their callbacks
// later compare.
Node* ManagerGame::Advance(std::int32_t toStep, const engine::scene::TemplateRef& screenTemplate) {
    ClearStep(toStep);
    const Vector3 position = toStep == 3 ? POS_POPUP_STEP_3 : POS_POPUP_STEP_4;
    Node* screen = CreateStepScreen(screenTemplate, Holder::Strip, position);
    StepScreen(toStep) = screen;
    Slide(StripPosition(toStep - 1), StripPosition(toStep), nullptr);
    step = toStep;
    return screen;
}

// The step becomes 1 right away while the screens live until the slide ends. A leaving machine
// that reports again in between fails its callback's step check, so nothing is booked twice.
void ManagerGame::ReturnToMenu(std::int32_t fromStep) {
    Handle<ManagerGame> self(this);
    Slide(StripPosition(fromStep), POS_MAIN_1, [self] {
        if (ManagerGame* table = self.Get()) table->ClearPopups();
    });
    step = 1;
    SetBackButton(false);
}

// Null means there is no machine to configure, though the strip may already have advanced to
// toStep.
ScreenMachine* ManagerGame::AdvanceToMachine(std::int32_t toStep) {
    ManagerPopup* popups = ManagerPopup::Instance;
    if (!popups) return nullptr;
    Node* screen = Advance(toStep, popups->TemplateScreenMachine);
    return screen ? screen->GetComponentInChildren<ScreenMachine>() : nullptr;
}

// ---- Back and the small buttons ----

void ManagerGame::OnClickBack() {
    ManagerAudio::Play(Sound::Back);
    switch (step) {
        case 1: return;
        case 2: {
            // Set before the slide, so an OK on the leaving keypad no longer passes the step-2
            // checks.
            step = 1;
            isPayingPlayer = false;
            SlideBackFrom(2);
            SetBackButton(false);
            return;
        }
        case 3: {
            step = 2;
            // The bonus machine at the step-4 position is left for good: it must read no later card.
            WithdrawMachine(popupStep4);
            // A transfer whose payer has not paid yet is abandoned here.
            isPayingPlayer = false;
            DestroyNode(pendingHelpPopup);
            pendingHelpPopup.Reset();
            // Dropped together with the popup. Left behind, it would look to Update like a help
            // closed by the back key, and Update would try to arm the machine being left.
            pendingHelpArm = nullptr;
            SlideBackFrom(3);
            // The statement lay over the balance machine, whose reader has to be started again for
            // the next card.
            if (ScreenBalanceMachine* balance = BalanceMachineOf(popupStep2.Get()))
                if (CardPosition* reader = balance->cardPosition.Get()) reader->StartRead();
            // The reset-of-life machine read its card before the question: it reads the next one.
            if (Node* screen = popupStep2.Get(); screen && MyUtil::playWithCards)
                if (auto* reset = screen->GetComponentInChildren<ScreenResetLifeMachine>())
                    if (CardPosition* reader = reset->cardPosition.Get()) reader->StartRead();
            return;
        }
        case 4: {
            // An unfinished transfer has to refund the payer and rebuild step 3, so it handles the
            // whole return itself. The plain way back below is for the other cases.
            if (CancelPaidTransfer()) return;
            step = 3;
            WithdrawMachine(popupStep4);
            SlideBackFrom(4);
            return;
        }
        default: throw std::runtime_error(ERROR_BACK);
    }
}

void ManagerGame::WithdrawMachine(const Handle<Node>& screen) {
    if (Node* node = screen.Get())
        if (auto* machine = node->GetComponentInChildren<ScreenMachine>()) machine->Withdraw();
}

void ManagerGame::SlideBackFrom(std::int32_t stepOf) {
    Handle<ManagerGame> self(this);
    Handle<Node> leaving = StepScreen(stepOf);
    // The strip's real position, not the step's: it may still be sliding, and with the bonus
    // machine on show it stands at position 4 while the step is 3.
    Vector3 from = tweenMain ? tweenMain->GetNode().position : StripPosition(stepOf);
    Slide(from, StripPosition(stepOf - 1), [self, leaving, stepOf] {
        DestroyNode(leaving);
        // A new screen may have taken the slot during the slide. Only the slot that still holds
        // the leaving screen is emptied, so the new one keeps its handle.
        if (ManagerGame* table = self.Get(); table && table->StepScreen(stepOf) == leaving)
            table->StepScreen(stepOf).Reset();
    });
}

void ManagerGame::OnClickStart() {
    ManagerAudio::Play(Sound::Click1);
    DestroyNode(popupStart);
}

void ManagerGame::OnClickSettings() {
    ManagerAudio::Play(Sound::Popup);
    if (ManagerPopup* popups = ManagerPopup::Instance)
        ManagerPopup::InstantiatePopupCanvas(popups->templatePopupSettings);
}

void ManagerGame::OnClickHelp() {
    ManagerAudio::Play(Sound::Popup);
    ClearPopups();
    if (ManagerPopup* popups = ManagerPopup::Instance)
        ManagerPopup::InstantiatePopupCanvas(popups->templatePopupHelpBiggerFixed);
}

void ManagerGame::OnClickRanking() {
    // Remembered so that CanUnexpected counts the table as busy while the balances are open.
    if (ManagerPopup* popups = ManagerPopup::Instance)
        popupInstantiate = ManagerPopup::InstantiatePopupCanvas(popups->TemplatePopupPlayerBalances);
}

// ---- Undo and the history ----

void ManagerGame::RefreshUndoButton() {
    Node* node = buttonUndo.Get();
    if (!node) return;
    if (auto* button = node->GetComponent<engine::ui::Button>()) {
        const bool can = step == 1 && MatchJournal::Undoable() != nullptr;
        // Written only on a change, since this runs every frame.
        if (button->interactable != can) button->interactable = can;
    }
}

void ManagerGame::OnClickUndo() {
    // Only at the idle table, with nothing else open.
    if (!CanUnexpected()) return;
    const MatchJournal::Entry* entry = MatchJournal::Undoable();
    ManagerPopup* popups = ManagerPopup::Instance;
    if (!entry || !popups) return;
    ManagerAudio::Play(Sound::Popup);
    Node* popup = ManagerPopup::InstantiatePopupCanvas(popups->TemplatePopupUndo);
    auto* question = popup ? popup->GetComponentInChildren<PopupUndo>() : nullptr;
    if (!question) return;
    popupUndo = popup;
    popupInstantiate = popup;  // no event card while the question is open
    Handle<ManagerGame> self(this);
    // The answer comes later, when the entry pointer may no longer be valid, so the callback
    // carries the number instead.
    const std::int64_t number = entry->number;
    question->ConfigurePopup(
        JournalText::Sentence(*entry, MyUtil::players),
        [self, number] {
            if (ManagerGame* table = self.Get()) table->UndoMovement(number);
        },
        nullptr);
}

void ManagerGame::UndoMovement(std::int64_t number) {
    // Undo takes back only the movement the question named, once: a late or second yes changes nothing.
    if (step != 1 || !MatchJournal::Undo(number)) return;
    SaveMatch();
    RefreshUndoButton();
}

void ManagerGame::OnClickHistory() { OpenHistory(0); }

void ManagerGame::OpenHistory(std::int32_t playerId) {
    ManagerPopup* popups = ManagerPopup::Instance;
    if (!popups) return;
    ManagerAudio::Play(Sound::Popup);
    Node* popup = ManagerPopup::InstantiatePopupCanvas(popups->TemplatePopupHistory);
    auto* history = popup ? popup->GetComponentInChildren<PopupHistory>() : nullptr;
    if (!history) return;
    // At later steps the step alone already makes CanUnexpected false, so the popup is remembered
    // only at the menu. A statement opens the history at step 3 with its player's id, the menu
    // button passes 0.
    if (step == 1) popupInstantiate = popup;
    history->Configure(playerId);
}

bool ManagerGame::CanUnexpected() const {
    const Node* ranking = popupInstantiate.Get();
    // All three must hold: the menu on show, no remembered popup still alive, and no tagged popup
    // in the tree. A remembered popup already being destroyed counts as closed.
    return step == 1 && (!ranking || ranking->IsDestroying()) && !IsPopupOpen();
}

bool ManagerGame::IsPopupOpen() const {
    // The start popup, the settings, the helps, a notice: every popup carries one of the back key's tags.
    engine::scene::SceneTree* tree = Tree();
    return tree &&
           (tree->FindWithTag(ManagerInput::TAG_POPUP_LEVEL_1) || tree->FindWithTag(ManagerInput::TAG_POPUP_LEVEL_2));
}

// The flag goes straight to SetActive: true shows the listed parts and false hides them. Callers
// leaving the bonus game therefore pass true.
void ManagerGame::OnMiniGame(bool miniGame) {
    for (const auto& part : desativeOnMiniGame)
        if (Node* n = part.Get()) n->SetActive(miniGame);
}

// ---- Saving ----

void ManagerGame::SaveMatch() {
    // Without a storage manager nothing is saved and no notice appears. The empty function means
    // that no further step waits for the notice.
    if (!ManagerStorage::Instance) return;
    SaveFailureNotice::After(ManagerStorage::Instance->SaveGame(), [] {});
}

// ---- Pay the bank, receive from the bank ----

void ManagerGame::OpenAmountFlow(void (ManagerGame::*onAmount)(std::int64_t, Handle<Node>)) {
    ManagerPopup* popups = ManagerPopup::Instance;
    if (!popups) return;
    Handle<Node> keypad = OpenOperation(popups->TemplateInput, Holder::Strip);
    auto* input = keypad ? keypad->GetComponentInChildren<ScreenInputValue>() : nullptr;
    if (!input) return;
    Handle<ManagerGame> self(this);
    input->Configure([self, keypad, onAmount](std::int64_t amount) {
        if (ManagerGame* table = self.Get()) (table->*onAmount)(amount, keypad);
    });
}

void ManagerGame::OnClickPayBank() { OpenAmountFlow(&ManagerGame::PayBankAmount); }

void ManagerGame::OnClickReceiveBank() { OpenAmountFlow(&ManagerGame::ReceiveBankAmount); }

void ManagerGame::PayBankAmount(std::int64_t amount, Handle<Node> keypad) {
    BankMachine(MyUtil::ActionType::Payment, TransactionType::PayBank, amount, keypad);
}

void ManagerGame::ReceiveBankAmount(std::int64_t amount, Handle<Node> keypad) {
    BankMachine(MyUtil::ActionType::Deposit, TransactionType::ReceiveBank, amount, keypad);
}

// Serves payments to the bank, receipts from it and the salary without a bonus game. The action
// decides how the machine works and whether cancelling is possible, while the record decides what
// is written to the ledger and journal once a player is identified.
void ManagerGame::BankMachine(MyUtil::ActionType action, TransactionType record, std::int64_t amount,
                              Handle<Node> firstScreen) {
    // Only the screen on show (keypad, salary choice) starts the machine: a second OK or choice while
    // the strip moves on is ignored.
    if (step != 2 || !firstScreen || popupStep2 != firstScreen) return;
    ScreenMachine* machine = AdvanceToMachine(3);
    if (!machine) return;
    Handle<ManagerGame> self(this);
    // Taken after the advance, when the slot holds the new machine. Both callbacks compare against
    // it.
    Handle<Node> screen = popupStep3;
    std::function<void()> cancel;
    if (action == MyUtil::ActionType::Payment) {
        cancel = [self, screen] {
            ManagerGame* table = self.Get();
            if (!table || table->step != 3 || table->popupStep3 != screen) return;
            table->ReturnToMenu(3);
        };
    } else {
        cancel = [] { throw std::runtime_error(ERROR_DEPOSIT_CANCEL); };  // a deposit offers no Cancel
    }
    machine->Configure(
        action, nullptr, amount,
        [self, screen, amount, record](PlayerRef player) {
            ManagerGame* table = self.Get();
            if (!table || !player || table->step != 3 || table->popupStep3 != screen) return;
            // Before the records: this sets the step to 1, so a second report from the same
            // machine stops at the check above.
            table->ReturnToMenu(3);
            Ledger::Append(player, record, amount);
            if (record == TransactionType::PayBank)
                MatchJournal::RecordPayBank(*player, amount);
            else if (record == TransactionType::ReceiveBank)
                MatchJournal::RecordReceiveBank(*player, amount);
            else
                MatchJournal::RecordSalary(*player, amount, table->profession);
            SaveMatch();
        },
        std::move(cancel), nullptr, true);
    SetBackButton(true);
}

// ---- Pay a player ----

void ManagerGame::OnClickPayPlayer() { OpenAmountFlow(&ManagerGame::PayPlayerAmount); }

void ManagerGame::PayPlayerAmount(std::int64_t amount, Handle<Node> keypad) {
    if (step != 2 || !keypad || popupStep2 != keypad) return;
    ScreenMachine* machine = AdvanceToMachine(3);
    if (!machine) return;
    ConfigurePayerMachine(*machine, amount);
}

// Used for the first payer and again after a paid transfer was cancelled. The new machine must
// already be in popupStep3, because the callbacks take their identity from that slot.
void ManagerGame::ConfigurePayerMachine(ScreenMachine& machine, std::int64_t amount) {
    Handle<ManagerGame> self(this);
    Handle<Node> screen = popupStep3;
    machine.Configure(
        MyUtil::ActionType::Payment, nullptr, amount,
        [self, screen, amount](PlayerRef payer) {
            ManagerGame* table = self.Get();
            if (!table || !payer || table->step != 3 || table->popupStep3 != screen) return;
            table->PayPlayerPayer(amount, payer);
        },
        // No Cancel is offered while the payer's machine is in transfer mode.
        [self, screen] {
            ManagerGame* table = self.Get();
            if (!table || table->step != 3 || table->popupStep3 != screen) return;
            table->isPayingPlayer = false;
            table->ReturnToMenu(3);
        },
        nullptr, false);
    SetBackButton(true);
    // Stays true over both machines of the transfer, until the receiver is done or the payer's
    // step is left.
    isPayingPlayer = true;
    const std::string money = MyUtil::FormatTextMoney(amount);
    OpenPayPlayerHelp(TITLE_PAY_PLAYER_STEP_1, (MyUtil::playWithCards ? TEXT_PAYER_CARD : TEXT_PAYER_COLOR) + money, 3);
}

// Reached once the payer's machine has taken the money. From here until the receiver is known, the
// amount belongs to nobody on the roster, which is why the payer and amount are kept for a refund.
void ManagerGame::PayPlayerPayer(std::int64_t amount, PlayerRef payer) {
    ScreenMachine* machine = AdvanceToMachine(4);
    if (!machine) return;
    Handle<ManagerGame> self(this);
    Handle<Node> screen = popupStep4;
    machine->Configure(
        MyUtil::ActionType::Deposit, nullptr, amount,
        [self, screen, amount, payer](PlayerRef receiver) {
            ManagerGame* table = self.Get();
            if (!table || !receiver || table->step != 4 || table->popupStep4 != screen) return;
            table->PayPlayerReceiver(amount, payer, receiver);
        },
        [] { throw std::runtime_error(ERROR_DEPOSIT_CANCEL); }, payer, false);
    // Nobody pays himself: the payer's colour is not offered and his card is turned away.
    machine->RefuseColor(payer->pinColorEnum, MachineReceipt::ReplaceName(TEXT_PAYER_CANNOT_RECEIVE, payer->name),
                         TEXT_RECEIVER_CARD_AGAIN);
    // These three fields are what CancelPaidTransfer needs. The handle ties the refund to this
    // very machine, so another screen at step 4 cannot trigger it.
    transferReceiverMachine = popupStep4;
    transferPayer = payer;
    transferAmount = amount;
    // Until the receiver is identified, back returns the payer's money.
    SetBackButton(true);
    const std::string money = MyUtil::FormatTextMoney(amount);
    OpenPayPlayerHelp(TITLE_PAY_PLAYER_STEP_2,
                      (MyUtil::playWithCards ? TEXT_RECEIVER_CARD : TEXT_RECEIVER_COLOR) + money, 4);
}

// Takes a half-done transfer back to its payer step: stop the receiver's machine, refund, and put
// a new payer's machine in place. False means there was nothing to refund, and the caller then
// goes back in the ordinary way.
bool ManagerGame::CancelPaidTransfer() {
    Node* receiverScreen = popupStep4.Get();
    if (!receiverScreen || popupStep4 != transferReceiverMachine || !transferPayer) return false;
    auto* receiver = receiverScreen->GetComponentInChildren<ScreenMachine>();
    // Once the receiver's machine has finished or printed, the transfer counts as done, and a
    // refund would give the same amount to both players.
    if (!receiver || receiver->IsFinished() || receiver->HasPrinted()) return false;
    // Stopped before the refund, so a card shown late cannot credit a receiver as well.
    receiver->Abandon();
    // A payer who had 1500 and paid 200 stands at 1300 and returns to 1500. The ledger and journal
    // need no correction, as the transfer is recorded only in PayPlayerReceiver.
    transferPayer->money = MoneyMath::Add(transferPayer->money, transferAmount);
    const std::int64_t amount = transferAmount;
    transferReceiverMachine.Reset();
    // Without a payer the check at the top fails, so pressing back again cannot refund twice.
    transferPayer.reset();
    DestroyNode(pendingHelpPopup);
    pendingHelpPopup.Reset();
    pendingHelpArm = nullptr;
    // The payer's machine of step 3 has finished; a fresh one waits for whoever pays now.
    ClearStep(3);
    ManagerPopup* popups = ManagerPopup::Instance;
    // Built by hand instead of through Advance, which would slide forward from step 2, whereas
    // here the strip comes back from step 4.
    Node* screen = popups ? CreateStepScreen(popups->TemplateScreenMachine, Holder::Strip, POS_POPUP_STEP_3) : nullptr;
    popupStep3 = screen;
    step = 3;
    SlideBackFrom(4);
    auto* payerMachine = screen ? screen->GetComponentInChildren<ScreenMachine>() : nullptr;
    if (payerMachine)
        ConfigurePayerMachine(*payerMachine, amount);
    else
        SetBackButton(true);
    return true;
}

void ManagerGame::PayPlayerReceiver(std::int64_t amount, PlayerRef payer, PlayerRef receiver) {
    isPayingPlayer = false;
    transferReceiverMachine.Reset();
    // The refund data goes before anything is recorded, so back can no longer return money that
    // the receiver now has.
    transferPayer.reset();
    ReturnToMenu(4);
    Ledger::RecordTransfer(payer, receiver, amount);
    MatchJournal::RecordTransfer(*payer, *receiver, amount);
    // Saved last, so the ledger and the journal reach the storage with the same transfer in both.
    SaveMatch();
}

// Shows the help for one side of a transfer and decides when that machine starts reading cards.
// With cards, reading waits until the help is closed, by its button or, through Update, by the
// back key. With the help switched off in the settings, or no popup to show, reading starts at
// once.
void ManagerGame::OpenPayPlayerHelp(const char* title, const std::string& message, std::int32_t machineStep) {
    Handle<ManagerGame> self(this);
    Handle<Node> machine = StepScreen(machineStep);
    auto arm = [self, machineStep, machine] {
        if (ManagerGame* table = self.Get()) table->ArmMachine(machineStep, machine);
    };
    // The machine's help button shows this step's help again, whatever the setting says.
    if (Node* screen = machine.Get())
        if (auto* waiting = screen->GetComponentInChildren<ScreenMachine>())
            waiting->SetHelp([title = std::string(title), message] { ShowPayPlayerHelp(title, message, nullptr); });
    const bool hidden = ManagerStorage::Instance && ManagerStorage::Instance->GetHidePayPlayerHelp();
    Node* popup = hidden ? nullptr : ShowPayPlayerHelp(title, message, nullptr);
    auto* help = popup ? popup->GetComponentInChildren<PopupHelpPayPlayer>() : nullptr;
    if (!MyUtil::playWithCards) return;  // the colour buttons are live already
    if (!help) {
        // Nobody to close: the machine reads at once.
        arm();
        return;
    }
    // Update watches this pair: a function still pending with the popup gone means that the help
    // was closed without its button.
    pendingHelpPopup = popup;
    pendingHelpArm = arm;
    help->functionClickClose = [self, arm] {
        if (ManagerGame* table = self.Get()) {
            // Both fields are cleared before arming, so Update does not arm the same machine once
            // more on the next frame.
            table->pendingHelpArm = nullptr;
            table->pendingHelpPopup.Reset();
        }
        arm();
    };
}

// Also called by the machine's own help button, which passes no close function, so showing the
// help again leaves the pending arming alone.
Node* ManagerGame::ShowPayPlayerHelp(const std::string& title, const std::string& message,
                                     std::function<void()> onClose) {
    ManagerPopup* popups = ManagerPopup::Instance;
    Node* popup = popups ? ManagerPopup::InstantiatePopupCanvas(popups->TemplatePopupHelpPayPlayer) : nullptr;
    if (auto* help = popup ? popup->GetComponentInChildren<PopupHelpPayPlayer>() : nullptr)
        help->Configure(title, message, std::move(onClose));
    return popup;
}

void ManagerGame::ArmMachine(std::int32_t machineStep, Handle<Node> machine) {
    // The help may be closed after the player has gone back or on. The step, the handle and the
    // slot must all still agree, otherwise a machine that was left would begin to read.
    if (step != machineStep || !machine || StepScreen(machineStep) != machine) return;
    if (auto* screen = machine->GetComponentInChildren<ScreenMachine>()) screen->EnableCardRead(0.0f);
}

// ---- Statement ----

void ManagerGame::OnClickBalance() {
    if (ManagerPopup* popups = ManagerPopup::Instance)
        OpenOperation(popups->TemplateBalanceMachine, Holder::MainMachine);
}

void ManagerGame::CreateBalancePopup(PlayerRef player) {
    // Only the balance machine on show opens a statement (not one that is sliding back to the menu).
    if (!player || step != 2 || !BalanceMachineOf(popupStep2.Get())) return;
    ManagerPopup* popups = ManagerPopup::Instance;
    if (!popups) return;
    ClearStep(3);
    Node* screen = CreateStepScreen(popups->TemplateBalance, Holder::Strip, POS_POPUP_STEP_3);
    // Filled before the slide starts, so the statement is already complete when it comes into
    // view.
    popupStep3 = screen;
    if (screen)
        if (auto* statement = screen->GetComponentInChildren<ScreenBalance>()) {
            statement->Configure(player);
            Handle<ManagerGame> self(this);
            statement->seeAll = [self](std::int32_t id) {
                if (ManagerGame* table = self.Get()) table->OpenHistory(id);
            };
        }
    Slide(POS_MAIN_2, POS_MAIN_3, nullptr);
    step = 3;
    SetBackButton(true);
}

// ---- Salary and the bonus game ----

void ManagerGame::OnClickReceiveSalary() {
    ManagerPopup* popups = ManagerPopup::Instance;
    if (!popups) return;
    Handle<Node> choice = OpenOperation(popups->TemplateReceiveSalary, Holder::Strip);
    auto* screen = choice ? choice->GetComponentInChildren<ScreenReceiveSalary>() : nullptr;
    if (!screen) return;
    // Read when the choice opens and captured by the callback: a change of the setting meanwhile
    // counts from the next salary on.
    const bool bonus = engine::platform::Settings::Default().GetInt(ManagerStorage::KEY_BONUS_GAME, 0) != 0;
    Handle<ManagerGame> self(this);
    screen->Configure([self, choice, bonus](std::int64_t chosen) {
        ManagerGame* table = self.Get();
        if (!table) return;
        // The choice reports only the amount, so the profession is read from its screen while that
        // still exists. The journal needs it later, when the machine is done.
        if (Node* node = choice.Get())
            if (auto* salaryChoice = node->GetComponentInChildren<ScreenReceiveSalary>())
                table->profession = salaryChoice->chosenProfession;
        if (bonus)
            table->MiniGame(chosen, choice);
        else
            table->ReciveSalary(chosen, choice);
    });
}

void ManagerGame::ReciveSalary(std::int64_t chosenSalary, Handle<Node> choice) {
    if (step != 2 || !choice || popupStep2 != choice) return;
    SetBackButton(false);
    // BankMachine shows the back button again once its machine is configured.
    BankMachine(MyUtil::ActionType::Deposit, TransactionType::ReceiveSalary, chosenSalary, choice);
}

// Puts the bonus game at step 3 and asks over it whether to play. The chosen salary waits in the
// salary field, since either answer arrives later through CloseBonusQuestion.
void ManagerGame::MiniGame(std::int64_t chosenSalary, Handle<Node> choice) {
    if (step != 2 || !choice || popupStep2 != choice) return;
    ManagerPopup* popups = ManagerPopup::Instance;
    if (!popups) return;
    salary = chosenSalary;
    Handle<Node> game = Advance(3, popups->TemplateMiniGame);
    SetBackButton(false);
    Node* popup = ManagerPopup::InstantiatePopupCanvas(popups->TemplatePopupConfirmBonus);
    auto* question = popup ? popup->GetComponentInChildren<PopupConfirmBonus>() : nullptr;
    if (!question) {
        // Nobody to ask: the plain salary.
        if (popup) popup->Destroy();
        CloseBonusQuestion(game, false);
        return;
    }
    // Update watches these two: the game still pending with the popup gone means the question was
    // closed without an answer.
    pendingBonusPopup = popup;
    pendingBonusGame = game;
    Handle<ManagerGame> self(this);
    question->ConfigurePopup(
        chosenSalary,
        [self, game] {
            if (ManagerGame* table = self.Get()) table->CloseBonusQuestion(game, true);
        },
        [self, game] {
            if (ManagerGame* table = self.Get()) table->CloseBonusQuestion(game, false);
        });
}

void ManagerGame::CloseBonusQuestion(Handle<Node> miniGame, bool play) {
    // Cleared first and in each case, so Update does not take an answered question for an
    // abandoned one.
    pendingBonusPopup.Reset();
    pendingBonusGame.Reset();
    if (step != 3 || !miniGame || popupStep3 != miniGame) return;
    bonusPlayed = play;
    // Keeps the chosen salary apart, because OpenMachine overwrites salary with the game's result.
    // The catch starts at 0 so that an earlier game's coins do not reach this journal entry.
    bonusSalary = salary;
    bonusCatch = 0;
    if (!play) {
        // Declined: the game is not started and the machine opens with the salary as chosen.
        OnMiniGame(true);
        OpenMachine(salary, miniGame);
        return;
    }
    auto* game = miniGame->GetComponentInChildren<ManagerMiniGame>();
    if (!game) {
        OnMiniGame(true);
        OpenMachine(salary, miniGame);
        return;
    }
    Handle<ManagerGame> self(this);
    game->InitGame(
        [self, miniGame](std::int64_t amount) {
            ManagerGame* table = self.Get();
            if (!table) return;
            // The coins are read now, while the game's node exists. The journal wants them only
            // after the machine is done.
            if (Node* node = miniGame.Get())
                if (auto* played = node->GetComponentInChildren<ManagerMiniGame>()) table->bonusCatch = played->coins;
            table->OpenMachine(amount, miniGame);
        },
        salary);
}

void ManagerGame::OpenMachine(std::int64_t amount, Handle<Node> miniGame) {
    // Only for the game on show, and once: a late result of a game that was left changes nothing.
    if (step != 3 || !miniGame || popupStep3 != miniGame || bonusMachineGame == miniGame) return;
    // The step and slot stay the same after this call, so they cannot tell a repeated result
    // apart. Remembering the game does.
    bonusMachineGame = miniGame;
    ManagerPopup* popups = ManagerPopup::Instance;
    if (!popups) return;
    salary = amount;
    ClearStep(4);
    Node* screen = CreateStepScreen(popups->TemplateScreenMachine, Holder::Strip, POS_POPUP_STEP_4);
    popupStep4 = screen;
    Slide(POS_MAIN_3, POS_MAIN_4, nullptr);
    step = 3;  // the strip shows the step-4 position; back returns to the salary choice
    SetBackButton(true);
    auto* machine = screen ? screen->GetComponentInChildren<ScreenMachine>() : nullptr;
    if (!machine) return;
    Handle<ManagerGame> self(this);
    Handle<Node> shown = popupStep4;
    machine->Configure(
        MyUtil::ActionType::Deposit, nullptr, amount,
        [self, shown, amount](PlayerRef player) {
            ManagerGame* table = self.Get();
            // Compares step 3 with the step-4 slot on purpose: that is the state in which the
            // bonus machine is shown.
            if (!table || !player || table->step != 3 || table->popupStep4 != shown) return;
            // The strip stands at the fourth position, so the slide must start there although the
            // step says 3.
            table->Slide(POS_MAIN_4, POS_MAIN_1, [self] {
                if (ManagerGame* t = self.Get()) t->ClearPopups();
            });
            table->step = 1;
            table->SetBackButton(false);
            Ledger::Append(player, TransactionType::ReceiveSalary, amount);
            // With 2000 chosen and 2600 after the game, the ledger gets 2600 as an ordinary
            // salary, and the journal also gets the 2000 and the coins.
            if (table->bonusPlayed)
                MatchJournal::RecordSalaryBonus(*player, amount, table->profession, table->bonusSalary,
                                                table->bonusCatch);
            else
                MatchJournal::RecordSalary(*player, amount, table->profession);
            SaveMatch();
        },
        [] { throw std::runtime_error(ERROR_DEPOSIT_CANCEL); }, nullptr, true);
}

// ---- Gifts ----

void ManagerGame::OnClickGift() {
    if (ManagerPopup* popups = ManagerPopup::Instance) OpenOperation(popups->TemplateReceiveGifts, Holder::Strip);
}

void ManagerGame::CreateMachineForGifts(std::int64_t giftPrice) {
    // The slot stays filled until a leaving machine has slid away, so a new one cannot open over
    // it.
    if (popupStep3) return;
    // Only the gift choice on show opens the machine (not one that is sliding back to the menu).
    Node* choice = popupStep2.Get();
    if (step != 2 || !choice || !choice->GetComponentInChildren<ScreenReceiveGifts>()) return;
    ManagerPopup* popups = ManagerPopup::Instance;
    if (!popups) return;
    const auto givers = static_cast<std::int64_t>(MyUtil::players.size()) - 1;
    originalPrice = giftPrice;
    // The receiver gives nothing: with four in the roster and gifts of 500, three givers make
    // 1500. The machine shows this total, while originalPrice keeps the 500 for each giver.
    price = giftPrice * givers;
    Node* screen = CreateStepScreen(popups->TemplateScreenMachineGift, Holder::Strip, POS_POPUP_STEP_3);
    popupStep3 = screen;
    Slide(tweenMain ? tweenMain->GetNode().position : POS_MAIN_2, POS_MAIN_3, nullptr);
    step = 3;
    SetBackButton(true);
    auto* machine = screen ? screen->GetComponentInChildren<ScreenMachineGift>() : nullptr;
    if (!machine) return;
    Handle<ManagerGame> self(this);
    Handle<Node> shown = popupStep3;
    machine->Configure(
        MyUtil::ActionType::Deposit, nullptr, price,
        [self, shown](PlayerRef receiver) {
            if (ManagerGame* table = self.Get()) table->GiftsDone(receiver, shown);
        },
        [self, shown] {
            ManagerGame* table = self.Get();
            if (!table || table->step != 3 || table->popupStep3 != shown || table->giftsDoneMachine == shown) return;
            table->ReturnToMenu(3);
        });
}

void ManagerGame::GiftsDone(PlayerRef receiver, Handle<Node> machine) {
    if (!receiver || !machine || step != 3 || popupStep3 != machine || giftsDoneMachine == machine) return;
    // The step stays 3 while the paper rises, so it cannot stop a second report. Remembering the
    // machine does, and it also disables that machine's Cancel.
    giftsDoneMachine = machine;
    Handle<ManagerGame> self(this);
    if (Node* paper = machine->Find("CardMachine/CardMachineTop/Paper")) {
        const float m = ManagerScene::Instance ? ManagerScene::Instance->machineScale : 1.0f;
        // Divided by the machine's scale because the paper moves in the machine's own units: at
        // scale 2 it needs half the distance for the same rise on the screen.
        engine::anim::TweenService::Main().MoveY(*this, *paper, paper->position.y + GIFT_PAPER_RISE / m,
                                                 GIFT_PAPER_SECONDS, {.onComplete = [self, machine] {
                                                     ManagerGame* table = self.Get();
                                                     // Checked again when the animation ends, as the
                                                     // table may be showing something else by then.
                                                     if (table && table->step == 3 && table->popupStep3 == machine)
                                                         table->ReturnToMenu(3);
                                                 }});
        if (Node* buttons = paper->Find("Buttons"))
            if (auto* shrink = buttons->GetComponent<TweenScale>()) {
                shrink->Configure(TweenStatic::TweenType::BackOut, {1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f}, 1.0f, false,
                                  nullptr);
                shrink->Play(0.0f);
            }
    } else {
        ReturnToMenu(3);
    }
    // The balances change right below while the paper is still moving, so there is no way back
    // from here.
    SetBackButton(false);
    // With gifts of 500 among four players, the receiver gains 1500 and the other three lose 500
    // each, so the sum of all balances stays the same.
    for (const auto& player : MyUtil::players) {
        if (!player) continue;
        if (player->id == receiver->id)
            player->money += price;
        else
            player->money -= originalPrice;
    }
    // The ledger and journal get what each giver paid, not the total.
    Ledger::RecordGifts(receiver, originalPrice);
    MatchJournal::RecordGifts(*receiver, originalPrice);
    SaveMatch();
}

// ---- Reset of life ----

void ManagerGame::OnClickResetLife() {
    ManagerPopup* popups = ManagerPopup::Instance;
    if (!popups) return;
    Handle<Node> screen = OpenOperation(popups->TemplateResetLifeMachine, Holder::MainMachine);
    auto* machine = screen ? screen->GetComponentInChildren<ScreenResetLifeMachine>() : nullptr;
    if (!machine) return;
    Handle<ManagerGame> self(this);
    machine->Configure(TITLE_RESET_LIFE, [self, screen](PlayerRef player) {
        if (ManagerGame* table = self.Get()) table->ResetLifePlayer(player, screen);
    });
}

void ManagerGame::ResetLifePlayer(PlayerRef player, Handle<Node> machine) {
    // The machine must still be the screen at step 2. A card read while it slides away, or after
    // the question has opened, is ignored.
    if (!player || step != 2 || !machine || popupStep2 != machine) return;
    ManagerPopup* popups = ManagerPopup::Instance;
    if (!popups) return;
    Node* screen = Advance(3, popups->TemplateResetLife);
    SetBackButton(true);
    auto* question = screen ? screen->GetComponentInChildren<ScreenResetLife>() : nullptr;
    if (!question) return;
    Handle<ManagerGame> self(this);
    Handle<Node> shown(screen);
    // Bound to this question's screen, so its completion slides back to the menu only while that
    // screen is the one at step 3.
    question->Configure(player, [self, shown] {
        ManagerGame* table = self.Get();
        if (!table || table->step != 3 || table->popupStep3 != shown) return;
        table->ReturnToMenu(3);
    });
}

// ---- Final balance ----

void ManagerGame::OnClickFinalBalance() {
    if (ManagerPopup* popups = ManagerPopup::Instance) OpenOperation(popups->TemplateScreenGameOver, Holder::Strip);
}

void ManagerGame::CreateFinalBalanceInput(bool isPlus, std::int32_t indice) {
    // Only from the rows on show: a second plus while the keypad slides in opens no other keypad.
    if (step != 2 || !FinalBalanceScreen()) return;
    ManagerPopup* popups = ManagerPopup::Instance;
    if (!popups) return;
    Node* screen = Advance(3, popups->TemplateInput);
    SetBackButton(true);
    auto* input = screen ? screen->GetComponentInChildren<ScreenInputValue>() : nullptr;
    if (!input) return;
    // The row names the player and direction above the keypad. When it is missing, the keypad
    // still opens without that subject.
    if (PlayerFinalBalance* row = FinalBalanceScreen()->Row(indice); row && row->player)
        input->SetSubject(PlayerFinalBalance::Subject(*row->player, isPlus));
    Handle<ManagerGame> self(this);
    Handle<Node> keypad = screen;
    input->Configure([self, keypad, isPlus, indice](std::int64_t amount) {
        if (ManagerGame* table = self.Get()) table->FinalBalanceAmount(isPlus, indice, amount, keypad);
    });
}

ScreenGameOver* ManagerGame::FinalBalanceScreen() const {
    Node* screen = popupStep2.Get();
    // A screen already being destroyed counts as absent, so no correction reaches rows that are
    // about to vanish.
    if (!screen || screen->IsDestroying()) return nullptr;
    return screen->GetComponentInChildren<ScreenGameOver>();
}

void ManagerGame::FinalBalanceAmount(bool isPlus, std::int32_t indice, std::int64_t amount, Handle<Node> keypad) {
    // Only the keypad on show corrects a balance, once: a second OK, or one after back, changes nothing.
    if (step != 3 || !keypad || popupStep3 != keypad) return;
    ScreenGameOver* rows = FinalBalanceScreen();
    if (!rows) return;
    // The keypad's amount carries no direction, so the sign is added here: 200 on a minus row is
    // passed as -200.
    if (PlayerFinalBalance* row = rows->Row(indice)) row->UpdateBalance(isPlus ? amount : -amount);
    Handle<ManagerGame> self(this);
    // Returns to the rows, not to the menu, so the next balance can be corrected. The keypad is
    // destroyed when the slide ends, and its slot is emptied only if no other screen has taken it.
    Slide(POS_MAIN_3, POS_MAIN_2, [self, keypad] {
        DestroyNode(keypad);
        if (ManagerGame* table = self.Get(); table && table->popupStep3 == keypad) table->popupStep3.Reset();
    });
    // Set without waiting for the slide, which is what makes a second OK on the same keypad fail
    // the step check.
    step = 2;
}

}  // namespace game
