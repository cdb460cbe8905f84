/*
 * Handles the life of a gift receipt, from the request to the moment the receiver is handed to the
 * caller. Configure stores the request and, in card mode, already arms the reader; Start then
 * picks the card or colour controls and places the body. Cards and colour buttons meet in
 * OnReadCard, which looks the player up, fills the paper, prints it and stops the reader, or shows
 * the problem step and arms the reader again later. Done and Cancel end the machine by setting
 * isFinished before they call back. hasPrinted tells whether Done has a receipt to confirm, and
 * armGeneration makes delayed armings that are out of date do nothing.
 */
#include "game/machines/ScreenMachineGift.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "engine/anim/TweenService.h"
#include "game/core/NodeHandles.h"
#include "game/machines/PlayerIdentification.h"
#include "game/services/ColorSymbol.h"
#include "game/services/ManagerAudio.h"
#include "game/services/ManagerTime.h"

namespace game {

namespace {

using Sound = ManagerAudio::SoundEffectTypes;

const char* const ERROR_ACTION = "!!! ERRO !!! PopupMachine - Tipo de ação inexistente";
const std::string OPERATION = "RECEBIMENTO:";
const std::string NO_NAME = "Jogador";

// The name and pay lists may be shorter than the colour list that sets the number of rows; a null
// result lets the caller skip the part that row lacks.
template <class T>
const engine::scene::Handle<T>* At(const std::vector<engine::scene::Handle<T>>& list, std::size_t i) {
    return i < list.size() ? &list[i] : nullptr;
}

}  // namespace

// Template parts, the two corrective numbers and the click handlers are listed here. The request
// itself (action, player, amount, callbacks) is not: it comes in through Configure.
void ScreenMachineGift::Describe(engine::scene::ComponentType<ScreenMachineGift>& t) {
    t.Field("cardPosition", &ScreenMachineGift::cardPosition)
        .Field("rectTransMachine", &ScreenMachineGift::rectTransMachine)
        .Field("rectTransPaper", &ScreenMachineGift::rectTransPaper)
        .Field("rectTransButtons", &ScreenMachineGift::rectTransButtons)
        .Field("buttonDone", &ScreenMachineGift::buttonDone)
        .Field("buttonCancel", &ScreenMachineGift::buttonCancel)
        .Field("textPayOrReceive", &ScreenMachineGift::textPayOrReceive)
        .Field("textValue", &ScreenMachineGift::textValue)
        .Field("stepMachine1", &ScreenMachineGift::stepMachine1)
        .Field("stepMachine2", &ScreenMachineGift::stepMachine2)
        .Field("textHelpMessage", &ScreenMachineGift::textHelpMessage)
        .Field("buttonHelp", &ScreenMachineGift::buttonHelp)
        .Field("playerColorsWithoutCards", &ScreenMachineGift::playerColorsWithoutCards)
        .Field("textMessageMachine2a", &ScreenMachineGift::textMessageMachine2a)
        .Field("textMessageMachine2b", &ScreenMachineGift::textMessageMachine2b)
        .Field("playerColorRed", &ScreenMachineGift::playerColorRed)
        .Field("playerColorBlue", &ScreenMachineGift::playerColorBlue)
        .Field("playerColorGreen", &ScreenMachineGift::playerColorGreen)
        .Field("playerColorPurple", &ScreenMachineGift::playerColorPurple)
        .Field("playerColorYellow", &ScreenMachineGift::playerColorYellow)
        .Field("playerColorGrey", &ScreenMachineGift::playerColorGrey)
        .Field("textPlayerName", &ScreenMachineGift::textPlayerName)
        .Field("spritePlayerColor", &ScreenMachineGift::spritePlayerColor)
        .Field("textBalanceOldAmount", &ScreenMachineGift::textBalanceOldAmount)
        .Field("textPayOrReceivePaper", &ScreenMachineGift::textPayOrReceivePaper)
        .Field("textPayOrReceivePaperAmount", &ScreenMachineGift::textPayOrReceivePaperAmount)
        .Field("textBalanceNew", &ScreenMachineGift::textBalanceNew)
        .Field("textBalanceNewAmount", &ScreenMachineGift::textBalanceNewAmount)
        .Field("paperOk", &ScreenMachineGift::paperOk)
        .Field("paperNoMoney", &ScreenMachineGift::paperNoMoney)
        .Field("textNoMoney", &ScreenMachineGift::textNoMoney)
        .Field("playerNames", &ScreenMachineGift::playerNames)
        .Field("playerColors", &ScreenMachineGift::playerColors)
        .Field("playerPays", &ScreenMachineGift::playerPays)
        .Field("scaleCorrective", &ScreenMachineGift::scaleCorrective)
        .Field("posCorrective", &ScreenMachineGift::posCorrective)
        .Handler("OnClickPointRed", &ScreenMachineGift::OnClickPointRed)
        .Handler("OnClickPointGreen", &ScreenMachineGift::OnClickPointGreen)
        .Handler("OnClickPointBlue", &ScreenMachineGift::OnClickPointBlue)
        .Handler("OnClickPointPurple", &ScreenMachineGift::OnClickPointPurple)
        .Handler("OnClickPointYellow", &ScreenMachineGift::OnClickPointYellow)
        .Handler("OnClickPointGrey", &ScreenMachineGift::OnClickPointGrey)
        .Handler("OnClickDone", &ScreenMachineGift::OnClickDone)
        .Handler("OnClickCancel", &ScreenMachineGift::OnClickCancel)
        .Handler("OnClickMachineHelp", &ScreenMachineGift::OnClickMachineHelp);
}

// The same amount text goes to the screen and to the paper, so the two agree before anybody is
// identified. The action is checked and stored, but the wording and the plus sign do not depend on
// it: the machine words every request as a receipt of money.
void ScreenMachineGift::Configure(ActionType newActionType, PlayerRef newPlayer, std::int64_t newAmount,
                                  std::function<void(PlayerRef)> newCallbackDone,
                                  std::function<void()> newCallbackCancel) {
    // Checked before the first assignment, so a refused call leaves the machine as it was.
    if (!MachineReceipt::IsKnownAction(newActionType)) throw std::runtime_error(ERROR_ACTION);
    actionType = newActionType;
    player = std::move(newPlayer);
    amount = newAmount;
    callbackDone = std::move(newCallbackDone);
    callbackCancel = std::move(newCallbackCancel);

    const std::string amountText = "+$ " + MyUtil::FormatTextMoney(amount);
    SetText(textPayOrReceive, OPERATION);
    SetText(textPayOrReceivePaper, OPERATION);
    SetText(textValue, amountText);
    SetText(textPayOrReceivePaperAmount, amountText);

    // The help text gets the neutral word in place of a name, even when a player was passed in.
    const std::string& help = MyUtil::playWithCards ? MyUtil::TEXT_MACHINE_HELP_MESSAGE
                                                    : MyUtil::TEXT_MACHINE_HELP_MESSAGE_2;
    SetText(textHelpMessage, MachineReceipt::ReplaceName(help, NO_NAME));

    if (MyUtil::playWithCards) {
        // The reader reads at once: its callback must already lead here.
        BindReader();
        if (CardPosition* reader = cardPosition.Get()) reader->StartRead();
    }
}

// The reader is bound again here but not armed: in card mode Configure has done that. Nothing here
// touches the amount texts, so what Configure wrote stays.
void ScreenMachineGift::Start() {
    Show(stepMachine1, true);
    Show(stepMachine2, false);
    BindReader();

    if (MyUtil::playWithCards) {
        // The problem texts are written in advance, so that ShowProblem only has to swap the two
        // steps.
        SetText(textMessageMachine2a, MyUtil::TEXT_ERROR_MACHINE_1a);
        SetText(textMessageMachine2b, MyUtil::TEXT_ERROR_MACHINE_1b);
        Show(buttonHelp, true);
        Show(playerColorsWithoutCards, false);
    } else {
        SetText(textMessageMachine2a, MyUtil::TEXT_ERROR_MACHINE_2a);
        SetText(textMessageMachine2b, MyUtil::TEXT_ERROR_MACHINE_2b);
        Show(buttonHelp, false);
        Show(playerColorsWithoutCards, true);
        DisableUnusedColors();
    }

    if (Node* body = rectTransMachine.Get()) {
        MachineReceipt::PlaceBody(*body);
        // Kept for the placed body only; the depth is stored as 0 whatever the node's own is.
        posCardMachineUp = {body->position.x, body->position.y, 0.0f};
    }
}

void ScreenMachineGift::OnScreenChanged() {
    if (!HasStarted() || IsClosed()) return;  // Start places the body; a closed machine is leaving
    Node* body = rectTransMachine.Get();
    // hasPrinted tells Refit whether there is a printed receipt to fit along with the body.
    MachineReceipt::Refit(body, rectTransPaper.Get(), hasPrinted);
    // After printing, the body's position is no longer its upper place, so the remembered one is
    // left alone.
    if (body && !hasPrinted) posCardMachineUp = {body->position.x, body->position.y, 0.0f};
}

void ScreenMachineGift::BindReader() {
    if (CardPosition* reader = cardPosition.Get()) {
        // The reader holds a handle instead of a bare pointer: a card that arrives after this
        // machine is gone finds null and is dropped.
        Handle<ScreenMachineGift> self(this);
        reader->callback = [self](ColorPinType color) {
            if (ScreenMachineGift* machine = self.Get()) machine->OnReadCard(color);
        };
    }
}

// The argument order is red, green, blue, while the fields are declared red, blue, green. All six
// have the same type, so a swapped pair would compile and show the wrong buttons.
void ScreenMachineGift::DisableUnusedColors() {
    PlayerIdentification::ShowRosterColors(playerColorRed, playerColorGreen, playerColorBlue, playerColorPurple,
                                           playerColorYellow, playerColorGrey);
}

// The two halves differ: isFinished is never reset, while the table's step is asked anew at each
// call.
bool ScreenMachineGift::IsClosed() const { return isFinished || MachineReceipt::IsTakenAway(GetNode()); }

// Cards and colour buttons both end up here. A known colour replaces the current receiver, also
// after a first print, and the paper is filled again before it is printed. An unknown colour
// before the first print clears the receiver and leads to the problem step.
void ScreenMachineGift::OnReadCard(ColorPinType pinColor) {
    if (IsClosed()) return;
    PlayerRef found = MyUtil::GetPlayerByColorEnum(pinColor);
    if (!found) {
        // Once a receipt is out, its receiver stays: Done must hand over the player the paper shows.
        if (hasPrinted) return;
        player = nullptr;
        ShowProblem();
        return;
    }
    player = std::move(found);
    // The paper is filled before it starts to move, so it never slides out with the texts of an
    // earlier receiver.
    UpdatePaperData();
    ManagerAudio::PlayInOrder({Sound::Print, Sound::MoneyReceive});
    hasPrinted = true;
    MachineReceipt::Print(*this, rectTransMachine.Get(), rectTransPaper.Get(), rectTransButtons.Get(),
                          {stepMachine1.Get(), stepMachine2.Get(), buttonHelp.Get()});
    // Stopping also outdates an arming that an earlier unknown card left waiting.
    StopReader();
    MachineReceipt::HideTableBackButton();
}

void ScreenMachineGift::ShowProblem() {
    Show(stepMachine1, false);
    Show(stepMachine2, true);
    RearmLater();
}

// The wait remembers the generation it was started in. If a card is refused at generation 0 and a
// colour button prints half a second later, StopReader raises it to 1; when the second is over, 0
// and 1 differ and the reader stays closed.
void ScreenMachineGift::RearmLater() {
    Handle<CardPosition> reader = cardPosition;
    const std::uint64_t generation = armGeneration;
    // The routine belongs to this component, so `this` is alive when it fires.
    ManagerTime::After(*this, REARM_SECONDS, [this, reader, generation] {
        if (isFinished || generation != armGeneration) return;
        if (CardPosition* r = reader.Get()) r->StartRead();
    });
}

void ScreenMachineGift::StopReader() {
    ++armGeneration;  // an arming still waiting would reopen a reader that has what it needs
    if (CardPosition* reader = cardPosition.Get()) reader->StopRead();
}

// For example, 100 over 3 givers gives 33 each. The test for givers keeps a roster with only the
// receiver from dividing by zero.
std::int64_t ScreenMachineGift::Share(std::int64_t total, std::int64_t givers) {
    return givers > 0 ? total / givers : 0;
}

// Works on texts and visibility only. It may run again for another receiver, so it sets each part
// both ways, shown or hidden, instead of relying on what the last run left.
void ScreenMachineGift::UpdatePaperData() {
    if (!player) return;
    Show(paperOk, true);
    Show(buttonDone, true);
    Show(paperNoMoney, false);
    Show(buttonCancel, false);
    SetText(textPlayerName, player->name);
    ColorSymbol::Paint(spritePlayerColor.Get(), *player);
    SetText(textBalanceOldAmount, MachineReceipt::Money(player->money));
    // A preview: with 1500 in hand and an amount of 200 the paper reads 1700, while player->money
    // stays 1500.
    SetText(textBalanceNewAmount, MachineReceipt::Money(player->money + amount));

    // The receiver is left out by id, not by pointer, and empty roster entries are skipped, so the
    // list length is the divisor for the share.
    std::vector<PlayerRef> givers;
    for (const PlayerRef& p : MyUtil::players)
        if (p && p->id != player->id) givers.push_back(p);
    const std::string shareText = "-$ " +
                                  MyUtil::FormatTextMoney(Share(amount, static_cast<std::int64_t>(givers.size())));

    // With three givers and five rows, rows 0 to 2 are filled and rows 3 and 4 are hidden. Givers
    // beyond the last row are not listed, though they still count in the share.
    for (std::size_t i = 0; i < playerColors.size(); ++i) {
        const bool used = i < givers.size();
        const auto* name = At(playerNames, i);
        const auto* pays = At(playerPays, i);
        ShowOwner(playerColors[i], used);
        if (name) ShowOwner(*name, used);
        if (pays) ShowOwner(*pays, used);
        if (!used) continue;
        ColorSymbol::Paint(playerColors[i].Get(), *givers[i]);
        if (name) SetText(*name, givers[i]->name);
        if (pays) SetText(*pays, shareText);
    }
}

void ScreenMachineGift::OnClickPointRed() { OnReadCard(ColorPinType::Red); }
void ScreenMachineGift::OnClickPointGreen() { OnReadCard(ColorPinType::Green); }
void ScreenMachineGift::OnClickPointBlue() { OnReadCard(ColorPinType::Blue); }
void ScreenMachineGift::OnClickPointPurple() { OnReadCard(ColorPinType::Purple); }
void ScreenMachineGift::OnClickPointYellow() { OnReadCard(ColorPinType::Yellow); }
void ScreenMachineGift::OnClickPointGrey() { OnReadCard(ColorPinType::Grey); }

// Needs an open machine, a receiver and a printed receipt. State is checked before the tap is
// taken, and isFinished is set before the callback, so a second tap or a call coming back from the
// callback changes nothing.
void ScreenMachineGift::OnClickDone() {
    if (IsClosed() || !player || !hasPrinted) return;
    if (!MachineReceipt::TakeTap(rectTransButtons.Get())) return;
    ManagerAudio::Play(Sound::Click1);
    isFinished = true;
    ++armGeneration;
    // The receipt stays where it stands: the caller moves the paper and shrinks the buttons from there.
    auto& tweens = engine::anim::TweenService::Main();
    for (const Handle<Node>* part : {&rectTransMachine, &rectTransPaper, &rectTransButtons})
        if (Node* node = part->Get()) tweens.CancelAll(*node);
    // Copied: the callback may destroy this machine.
    if (auto handOver = callbackDone) handOver(player);
}

// Unlike Done, this needs neither a receiver nor a receipt. The animations are left running, and
// the finished flag is set first, for the same reason as in Done.
void ScreenMachineGift::OnClickCancel() {
    if (IsClosed()) return;
    if (!MachineReceipt::TakeTap(rectTransButtons.Get())) return;
    ManagerAudio::Play(Sound::Click1);
    isFinished = true;
    ++armGeneration;
    // Called through a local copy, which stays valid even if the callback destroys this machine.
    if (auto cancel = callbackCancel) cancel();
}

void ScreenMachineGift::OnClickMachineHelp() { PlayerIdentification::OpenCardHelp(); }

}  // namespace game
