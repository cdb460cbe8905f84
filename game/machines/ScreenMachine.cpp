/*
 * Runs one payment or receipt on the card machine, from the request to the booked money. Configure
 * stores the action, player, amount and callbacks; Start prepares the bubbles, the colour buttons
 * and the reader callback; each card or button then goes through OnReadCard, which turns away
 * refused colours and picks the transfer or the single path. Reading prints a paper and
 * OnClickDone moves the money, except for the paying side of a transfer, which is debited on the
 * read itself. `isFinished` closes the machine to further reads and to Done and Cancel, while
 * `armGeneration` voids delayed armings of the reader that have become stale.
 */
#include "game/machines/ScreenMachine.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "game/core/MoneyMath.h"
#include "game/core/NodeHandles.h"
#include "game/machines/MachineReceipt.h"
#include "game/machines/PlayerIdentification.h"
#include "game/popups/ManagerPopup.h"
#include "game/services/ColorSymbol.h"
#include "game/services/ManagerAudio.h"
#include "game/services/ManagerTime.h"
#include "game/table/ManagerGame.h"

namespace game {

namespace {

using Sound = ManagerAudio::SoundEffectTypes;

const char* const ERROR_ACTION = "!!! ERRO !!! PopupMachine - Tipo de ação inexistente";
const char* const ERROR_COLOR = "!!! ERRO !!! PopupMachine - Tipo de cor inexistente";
const std::string NO_NAME = "Jogador";

}  // namespace

void ScreenMachine::Describe(engine::scene::ComponentType<ScreenMachine>& t) {
    t.Field("cardPosition", &ScreenMachine::cardPosition)
        .Field("rectTransMachine", &ScreenMachine::rectTransMachine)
        .Field("rectTransPaper", &ScreenMachine::rectTransPaper)
        .Field("rectTransButtons", &ScreenMachine::rectTransButtons)
        .Field("buttonDone", &ScreenMachine::buttonDone)
        .Field("buttonCancel", &ScreenMachine::buttonCancel)
        .Field("textPayOrReceive", &ScreenMachine::textPayOrReceive)
        .Field("textValue", &ScreenMachine::textValue)
        .Field("textMortgagePrice", &ScreenMachine::textMortgagePrice)
        .Field("textJuros", &ScreenMachine::textJuros)
        .Field("textMortgagePriceAmount", &ScreenMachine::textMortgagePriceAmount)
        .Field("textJurosAmount", &ScreenMachine::textJurosAmount)
        .Field("stepMachine1", &ScreenMachine::stepMachine1)
        .Field("stepMachine2", &ScreenMachine::stepMachine2)
        .Field("textHelpMessage", &ScreenMachine::textHelpMessage)
        .Field("buttonHelp", &ScreenMachine::buttonHelp)
        .Field("playerColorsWithoutCards", &ScreenMachine::playerColorsWithoutCards)
        .Field("textMessageMachine2a", &ScreenMachine::textMessageMachine2a)
        .Field("textMessageMachine2b", &ScreenMachine::textMessageMachine2b)
        .Field("playerColorRed", &ScreenMachine::playerColorRed)
        .Field("playerColorBlue", &ScreenMachine::playerColorBlue)
        .Field("playerColorGreen", &ScreenMachine::playerColorGreen)
        .Field("playerColorPurple", &ScreenMachine::playerColorPurple)
        .Field("playerColorYellow", &ScreenMachine::playerColorYellow)
        .Field("playerColorGrey", &ScreenMachine::playerColorGrey)
        .Field("paperOk", &ScreenMachine::paperOk)
        .Field("paperNoMoney", &ScreenMachine::paperNoMoney)
        .Field("paperPayPlayer", &ScreenMachine::paperPayPlayer)
        .Field("textPlayerName", &ScreenMachine::textPlayerName)
        .Field("spritePlayerColor", &ScreenMachine::spritePlayerColor)
        .Field("textBalanceOldAmount", &ScreenMachine::textBalanceOldAmount)
        .Field("textPayOrReceivePaper", &ScreenMachine::textPayOrReceivePaper)
        .Field("textPayOrReceivePaperAmount", &ScreenMachine::textPayOrReceivePaperAmount)
        .Field("textBalanceNewAmount", &ScreenMachine::textBalanceNewAmount)
        .Field("textMessage", &ScreenMachine::textMessage)
        .Field("textNoMoney", &ScreenMachine::textNoMoney)
        .Field("textPPBalance", &ScreenMachine::textPPBalance)
        .Field("spritePPPlayer1Color", &ScreenMachine::spritePPPlayer1Color)
        .Field("textPPPlayer1Name", &ScreenMachine::textPPPlayer1Name)
        .Field("textPPPlayer1OldBalance", &ScreenMachine::textPPPlayer1OldBalance)
        .Field("textPPPlayer1NewBalance", &ScreenMachine::textPPPlayer1NewBalance)
        .Field("spritePPPlayer2Color", &ScreenMachine::spritePPPlayer2Color)
        .Field("textPPPlayer2Name", &ScreenMachine::textPPPlayer2Name)
        .Field("textPPPlayer2OldBalance", &ScreenMachine::textPPPlayer2OldBalance)
        .Field("textPPPlayer2NewBalance", &ScreenMachine::textPPPlayer2NewBalance)
        .Handler("OnClickPointRed", &ScreenMachine::OnClickPointRed)
        .Handler("OnClickPointGreen", &ScreenMachine::OnClickPointGreen)
        .Handler("OnClickPointBlue", &ScreenMachine::OnClickPointBlue)
        .Handler("OnClickPointPurple", &ScreenMachine::OnClickPointPurple)
        .Handler("OnClickPointYellow", &ScreenMachine::OnClickPointYellow)
        .Handler("OnClickPointGrey", &ScreenMachine::OnClickPointGrey)
        .Handler("OnClickDone", &ScreenMachine::OnClickDone)
        .Handler("OnClickCancel", &ScreenMachine::OnClickCancel)
        .Handler("OnClickMachineHelp", &ScreenMachine::OnClickMachineHelp);
}

void ScreenMachine::Configure(ActionType newActionType, PlayerRef newPlayer, std::int64_t newAmount,
                              std::function<void(PlayerRef)> newCallbackDone, std::function<void()> newCallbackCancel,
                              PlayerRef newPlayer2, bool startCardRead) {
    // Checked before any member is written, so a refused action leaves the machine as it was.
    if (!MachineReceipt::IsKnownAction(newActionType)) throw std::runtime_error(ERROR_ACTION);
    actionType = newActionType;
    player = std::move(newPlayer);
    amount = newAmount;
    callbackDone = std::move(newCallbackDone);
    callbackCancel = std::move(newCallbackCancel);
    player2 = std::move(newPlayer2);

    const bool isPayment = actionType == ActionType::Payment;
    const std::string operation = isPayment ? "PAGAMENTO:" : "RECEBIMENTO:";
    // The direction lives in the action and not in the amount: it gives the sign here and chooses
    // between Sub and Add when the money is booked.
    const std::string amountText = (isPayment ? "-$ " : "+$ ") + MyUtil::FormatTextMoney(amount);
    SetText(textPayOrReceive, operation);
    SetText(textPayOrReceivePaper, operation);
    SetText(textValue, amountText);
    SetText(textPayOrReceivePaperAmount, amountText);

    // A caller that wants these labels has to show them after Configure, which hides them each
    // time.
    Show(textMortgagePrice, false);
    ShowOwner(textMortgagePriceAmount, false);
    Show(textJuros, false);
    ShowOwner(textJurosAmount, false);

    // With a player known beforehand the paper is filled here, and OnReadCardSingle does not fill
    // it again, so it carries the balance of this moment. Without one it is filled once a read has
    // named the player.
    if (player) UpdatePaperData();

    const std::string& help = MyUtil::playWithCards ? MyUtil::TEXT_MACHINE_HELP_MESSAGE
                                                    : MyUtil::TEXT_MACHINE_HELP_MESSAGE_2;
    SetText(textHelpMessage, MachineReceipt::ReplaceName(help, player ? player->name : NO_NAME));

    // A caller passing false has to arm the reader itself through EnableCardRead.
    if (MyUtil::playWithCards && startCardRead) EnableCardRead(0.0f);
}

void ScreenMachine::Start() {
    Show(stepMachine1, true);
    Show(stepMachine2, false);

    if (CardPosition* reader = cardPosition.Get()) {
        Handle<ScreenMachine> self(this);
        // The reader keeps the callback, so it holds a handle: a read that arrives after the
        // machine is gone finds null and is dropped.
        reader->callback = [self](ColorPinType color) {
            if (ScreenMachine* machine = self.Get()) machine->OnReadCard(color);
        };
    }

    if (MyUtil::playWithCards) {
        SetText(textMessageMachine2a, MyUtil::TEXT_ERROR_MACHINE_1a);
        SetText(textMessageMachine2b, MyUtil::TEXT_ERROR_MACHINE_1b);
        Show(buttonHelp, true);
        Show(playerColorsWithoutCards, false);
    } else {
        SetText(textMessageMachine2a, MyUtil::TEXT_ERROR_MACHINE_2a);
        SetText(textMessageMachine2b, MyUtil::TEXT_ERROR_MACHINE_2b);
        // Without cards the general card help is of no use, so the button appears if SetHelp has
        // supplied an action. An action set before Start is picked up here; a later one is handled
        // by SetHelp itself.
        Show(buttonHelp, helpAction != nullptr);
        Show(playerColorsWithoutCards, true);
        DisableUnusedColors();
    }
    // Comes after the mode's texts and help button are set, because the layout is derived from
    // both.
    TidyBubbles();

    if (Node* body = rectTransMachine.Get()) MachineReceipt::PlaceBody(*body);
}

void ScreenMachine::EnableCardRead(float seconds) {
    if (isFinished) return;
    Handle<CardPosition> reader = cardPosition;
    // The arming is valid for the generation in which it was asked for. If one waits under
    // generation 3 and StopReader raises the count to 4, the routine finds 3 != 4 and the reader
    // stays closed. Several armings of the same generation can wait together, and each of them
    // calls StartRead.
    const std::uint64_t generation = armGeneration;
    auto arm = [this, reader, generation] {
        // The routine belongs to this component, so `this` is alive when it fires.
        if (isFinished || generation != armGeneration) return;
        if (CardPosition* r = reader.Get()) r->StartRead();
    };
    ManagerTime::After(*this, seconds, std::move(arm));
}

void ScreenMachine::DisableUnusedColors() {
    PlayerIdentification::ShowRosterColors(playerColorRed, playerColorGreen, playerColorBlue, playerColorPurple,
                                           playerColorYellow, playerColorGrey);
    // Has to follow the call above, which shows the button of each roster colour and would bring
    // the refused ones back.
    for (const Refusal& refusal : refusedColors) Show(ColorButton(refusal.color), false);
}

engine::scene::Handle<engine::scene::Node> ScreenMachine::ColorButton(ColorPinType color) const {
    switch (color) {
        case ColorPinType::Red: return playerColorRed;
        case ColorPinType::Green: return playerColorGreen;
        case ColorPinType::Blue: return playerColorBlue;
        case ColorPinType::Purple: return playerColorPurple;
        case ColorPinType::Yellow: return playerColorYellow;
        case ColorPinType::Grey: return playerColorGrey;
        default: throw std::runtime_error(ERROR_COLOR);
    }
}

void ScreenMachine::RefuseColor(ColorPinType color, std::string lineA, std::string lineB) {
    // Hiding the button stops a tap, but a card of that colour can still be laid on the reader, so
    // the colour is also recorded for OnReadCard. ColorButton throws for a colour outside the six
    // before anything is recorded.
    Show(ColorButton(color), false);
    // The first refusal of a colour wins: refusing Red again with other lines keeps the earlier
    // lines.
    if (!IsRefused(color)) refusedColors.push_back({color, std::move(lineA), std::move(lineB)});
}

bool ScreenMachine::IsRefused(ColorPinType color) const { return RefusalOf(color) != nullptr; }

// The pointer leads into `refusedColors` and is good until that list changes, so it is to be used
// at once and not kept.
const ScreenMachine::Refusal* ScreenMachine::RefusalOf(ColorPinType color) const {
    for (const Refusal& refusal : refusedColors)
        if (refusal.color == color) return &refusal;
    return nullptr;
}

// Ends the machine without running either callback and without moving money.
void ScreenMachine::Abandon() {
    isFinished = true;
    StopReader();
}

void ScreenMachine::SetHelp(std::function<void()> help) {
    helpAction = std::move(help);
    // Before Start the action is just stored, since Start sets the button. With cards the button
    // is shown whether or not there is an action, so nothing has to change.
    if (!MyUtil::playWithCards && HasStarted()) {
        Show(buttonHelp, helpAction != nullptr);
        TidyBubbles();
    }
}

bool ScreenMachine::IsTransferMode() const {
    // The table's flag is read on each call and not remembered, so the answer can change during
    // the life of the machine, as it does once a receiving transfer has printed.
    ManagerGame* table = ManagerGame::Instance;
    if (!table || !table->isPayingPlayer) return false;
    // A receiving machine without a payer has nobody to print as the payer: it works as an ordinary one.
    return actionType == ActionType::Payment || player2 != nullptr;
}

bool ScreenMachine::IsTakenAway() const { return MachineReceipt::IsTakenAway(GetNode()); }

void ScreenMachine::OnReadCard(ColorPinType pinColor) {
    if (isFinished || IsTakenAway()) return;
    // Refusals come before the choice of path, so a refused colour is neither looked up as a
    // player nor compared with the expected one.
    if (const Refusal* refusal = RefusalOf(pinColor)) {
        SetText(textMessageMachine2a, refusal->lineA);
        SetText(textMessageMachine2b, refusal->lineB);
        ShowProblem();
        return;
    }
    if (IsTransferMode())
        OnReadCardTransfer(pinColor);
    else
        OnReadCardSingle(pinColor);
}

// Handles a read while one player pays another. The paying machine debits at once, without paper
// or a tap on Done, and passes the payer on through `callbackDone`. The receiving machine prints a
// paper with both players and leaves the credit to OnClickDone.
void ScreenMachine::OnReadCardTransfer(ColorPinType pinColor) {
    // Replaced on each read, so after a payer who was short of money another player can present
    // his card.
    player = MyUtil::GetPlayerByColorEnum(pinColor);
    if (!player) {
        // A colour of nobody brings up no bubble here, unlike in the single path; the reader just
        // opens again after the pause.
        EnableCardRead(REARM_SECONDS);
        return;
    }
    if (actionType == ActionType::Payment) {
        // Having exactly the amount is enough: 200 against 200 passes and leaves 0, 199 is turned
        // down.
        if (player->money < amount) {
            SetText(textMessageMachine2a, MyUtil::TEXT_ERROR_MACHINE_2d);
            SetText(textMessageMachine2b, "");
            ShowProblem();
            return;
        }
        ManagerAudio::Play(Sound::MoneySend);
        StopReader();
        HideTableBackButton();
        player->money = MoneyMath::Sub(player->money, amount);
        // Set before the callback runs, so that another read arriving from then on returns at the
        // top of OnReadCard and cannot debit twice.
        isFinished = true;
        ++armGeneration;
        if (callbackDone) callbackDone(player);
        return;
    }
    ManagerAudio::Play(Sound::MoneyReceive);
    UpdatePaperData();
    PrintPaper();
    // Cleared after UpdatePaperData, which asks IsTransferMode: cleared earlier, the flag would
    // make it fill the ordinary paper instead of the one with both players.
    if (ManagerGame::Instance) ManagerGame::Instance->isPayingPlayer = false;
    StopReader();
    HideTableBackButton();
}

// Handles a read that concerns one player. If none was given to Configure, the first known colour
// settles who it is; otherwise the colour has to match the expected player. No money moves here:
// the paper is printed and OnClickDone books it. A payment the player cannot afford is printed
// too, as the paper that offers Cancel.
void ScreenMachine::OnReadCardSingle(ColorPinType pinColor) {
    if (!player) {
        player = MyUtil::GetPlayerByColorEnum(pinColor);
        if (!player) {
            // `player` is still null, so the next read may again name anyone.
            ShowProblem();
            return;
        }
        UpdatePaperData();
    } else if (player->pinColorEnum != pinColor) {
        ShowProblem();
        return;
    }
    ManagerAudio::PlayInOrder(
        {Sound::Print, actionType == ActionType::Payment ? Sound::MoneySend : Sound::MoneyReceive});
    PrintPaper();
    StopReader();
    HideTableBackButton();
}

void ScreenMachine::ShowProblem() {
    // The texts of the second bubble may just have changed, so it is laid out before it is shown.
    TidyBubbles();
    Show(stepMachine1, false);
    Show(stepMachine2, true);
    // The reader is opened again after the pause, so the user can try another card without leaving
    // the screen.
    EnableCardRead(REARM_SECONDS);
}

// Lays the two bubbles out for the present help button and text. It can run many times, so it
// works from the template's placements recorded on the first call and not from the current ones,
// which it has moved itself.
void ScreenMachine::TidyBubbles() {
    const bool helpShown = buttonHelp.Get() && buttonHelp.Get()->ActiveSelf();
    Node* bubbles[] = {stepMachine1.Get(), stepMachine2.Get()};
    // Recorded once, before the loop below moves anything; a later recording could store the 0 of
    // a centred bubble as its home.
    if (!bubbleX) bubbleX = {bubbles[0] ? bubbles[0]->position.x : 0.0f, bubbles[1] ? bubbles[1]->position.x : 0.0f};
    // With a template x of 120, a bubble stands at 120 beside a visible help button and at 0 when
    // the button is hidden.
    for (std::size_t i = 0; i < 2; ++i)
        if (bubbles[i]) bubbles[i]->position.x = helpShown ? (*bubbleX)[i] : 0.0f;
    Text* first = textMessageMachine2a.Get();
    Text* second = textMessageMachine2b.Get();
    Node* bubble = stepMachine2.Get();
    if (!first || !second || !bubble) return;
    Node& a = first->GetNode();
    if (!messageAPlacement) messageAPlacement = Placement{a.position, a.size};
    const bool single = second->GetText().empty();
    second->GetNode().SetActive(!single);
    // Restored on each call, so that a message of two lines after one of a single line loses the
    // centring and stretching below.
    a.position = messageAPlacement->position;
    a.size = messageAPlacement->size;
    if (single) {
        a.position.y = 0.0f;
        // A lone line takes the height of the bubble less the padding on both sides: a height of
        // 200 with a padding of 20 would give 160. A template text already taller than that keeps
        // its size.
        a.size.y = std::max(a.size.y, bubble->size.y - 2.0f * BUBBLE_PADDING);
    }
}

// Closes the machine to reads, Done and Cancel and voids waiting armings; no callback runs.
void ScreenMachine::Withdraw() {
    isFinished = true;
    StopReader();
}

void ScreenMachine::StopReader() {
    ++armGeneration;  // an arming still waiting would reopen a reader that has what it needs
    if (CardPosition* reader = cardPosition.Get()) reader->StopRead();
}

void ScreenMachine::HideTableBackButton() { MachineReceipt::HideTableBackButton(); }

// Chooses and fills one of three papers without touching any balance. Each branch sets all three
// papers and both buttons, because the method can run again with another outcome and must not
// leave an earlier paper on show.
void ScreenMachine::UpdatePaperData() {
    if (!MachineReceipt::IsKnownAction(actionType)) throw std::runtime_error(ERROR_ACTION);
    if (!player) return;
    const bool isPayment = actionType == ActionType::Payment;
    if (isPayment && player->money < amount) {
        Show(paperNoMoney, true);
        Show(buttonCancel, true);
        Show(paperOk, false);
        Show(paperPayPlayer, false);
        Show(buttonDone, false);
        SetText(textNoMoney, MachineReceipt::ReplaceName(MyUtil::TEXT_NO_MONEY, player->name));
        return;
    }
    if (isPayment || !IsTransferMode()) {
        Show(paperOk, true);
        Show(buttonDone, true);
        Show(paperNoMoney, false);
        Show(paperPayPlayer, false);
        Show(buttonCancel, false);
        SetText(textPlayerName, player->name);
        ColorSymbol::Paint(spritePlayerColor.Get(), *player);
        SetText(textBalanceOldAmount, MachineReceipt::Money(player->money));
        // Previews what OnClickDone will book: from 500 with an amount of 200, a payment shows 300
        // and a receipt 700.
        SetText(textBalanceNewAmount, MachineReceipt::Money(isPayment ? MoneyMath::Sub(player->money, amount)
                                                                      : MoneyMath::Add(player->money, amount)));
        ShowOwner(textMessage, false);
        return;
    }
    // Reached by a receiving machine in transfer mode, for which IsTransferMode has found
    // `player2` set, so it can be dereferenced below.
    Show(paperPayPlayer, true);
    Show(buttonDone, true);
    Show(paperOk, false);
    Show(paperNoMoney, false);
    Show(buttonCancel, false);
    SetText(textPPBalance, MachineReceipt::Money(amount));
    ColorSymbol::Paint(spritePPPlayer1Color.Get(), *player2);
    SetText(textPPPlayer1Name, player2->name);
    // The payer was debited when his card was read, so his old balance is worked back: with 300
    // left after paying 200, the paper shows 500 and then 300. The receiver has not been credited
    // yet, so his new balance is worked forward: 100 and then 300.
    SetText(textPPPlayer1OldBalance, MachineReceipt::Money(MoneyMath::Add(player2->money, amount)));
    SetText(textPPPlayer1NewBalance, MachineReceipt::Money(player2->money));
    ColorSymbol::Paint(spritePPPlayer2Color.Get(), *player);
    SetText(textPPPlayer2Name, player->name);
    SetText(textPPPlayer2OldBalance, MachineReceipt::Money(player->money));
    SetText(textPPPlayer2NewBalance, MachineReceipt::Money(MoneyMath::Add(player->money, amount)));
}

float ScreenMachine::BodyY() const {
    return MachineReceipt::MachineScale() * MachineReceipt::MACHINE_POS_FACTOR + MachineReceipt::MACHINE_POS_OFFSET;
}

void ScreenMachine::OnScreenChanged() {
    if (!HasStarted() || isFinished) return;  // Start places the body; a finished machine is leaving
    MachineReceipt::Refit(rectTransMachine.Get(), rectTransPaper.Get(), hasPrinted);
}

float ScreenMachine::PaperTargetY(float s) { return MachineReceipt::PaperTargetY(s); }

void ScreenMachine::PrintPaper() {
    // Set before the printing begins, so a change of screen size while it runs is already refitted
    // as a printed machine.
    hasPrinted = true;
    MachineReceipt::Print(*this, rectTransMachine.Get(), rectTransPaper.Get(), rectTransButtons.Get(),
                          {stepMachine1.Get(), stepMachine2.Get(), buttonHelp.Get()});
}

// The colour buttons enter where a card does, so refusals, the taken-away test and the player
// checks hold for both.
void ScreenMachine::OnClickPointRed() { OnReadCard(ColorPinType::Red); }
void ScreenMachine::OnClickPointGreen() { OnReadCard(ColorPinType::Green); }
void ScreenMachine::OnClickPointBlue() { OnReadCard(ColorPinType::Blue); }
void ScreenMachine::OnClickPointPurple() { OnReadCard(ColorPinType::Purple); }
void ScreenMachine::OnClickPointYellow() { OnReadCard(ColorPinType::Yellow); }
void ScreenMachine::OnClickPointGrey() { OnReadCard(ColorPinType::Grey); }

void ScreenMachine::OnClickDone() {
    if (isFinished || !player) return;
    if (!MachineReceipt::IsKnownAction(actionType)) throw std::runtime_error(ERROR_ACTION);
    // A refused payment offers Cancel only.
    if (actionType == ActionType::Payment && player->money < amount) return;
    // A tap that is not granted returns here, before the sound, the state or the money is touched.
    if (!MachineReceipt::TakeTap(rectTransButtons.Get())) return;
    ManagerAudio::Play(Sound::Click1);
    // Set ahead of the booking and the callback, so a second Done or a late Cancel returns at once
    // and the amount is booked a single time.
    isFinished = true;
    ++armGeneration;
    if (actionType == ActionType::Payment)
        player->money = MoneyMath::Sub(player->money, amount);
    else
        player->money = MoneyMath::Add(player->money, amount);
    // Comes last, so the receiver of the callback sees the new balance and a machine that is
    // already closed.
    if (callbackDone) callbackDone(player);
}

void ScreenMachine::OnClickCancel() {
    if (isFinished) return;
    if (!MachineReceipt::TakeTap(rectTransButtons.Get())) return;
    ManagerAudio::Play(Sound::Click1);
    isFinished = true;
    ++armGeneration;
    // No balance has been changed on this path, so there is nothing to undo before reporting the
    // cancellation.
    if (callbackCancel) callbackCancel();
}

void ScreenMachine::OnClickMachineHelp() {
    ManagerAudio::Play(Sound::Popup);
    if (helpAction) {
        // Runs a copy, because the action may replace `helpAction` through SetHelp or end the
        // machine, which would destroy the function while it is still running.
        auto help = helpAction;
        help();
        return;
    }
    if (ManagerPopup::Instance) ManagerPopup::InstantiatePopupCanvas(ManagerPopup::Instance->templatePopupHelpCard);
}

}  // namespace game
