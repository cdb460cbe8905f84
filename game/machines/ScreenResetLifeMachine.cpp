/*
 * Turns a card or a tapped colour circle into a registered player and hands that player to the
 * callback given to Configure. Start wires the reader and shows the controls of the current mode;
 * both kinds of input then meet in OnReadCard, which drops reads while the screen is not on show.
 * A colour without a player schedules a new arming of the reader, and armGeneration lets a
 * successful read cancel an arming still pending.
 */
#include "game/machines/ScreenResetLifeMachine.h"

#include <utility>

#include "engine/platform/Log.h"
#include "game/core/NodeHandles.h"
#include "game/machines/PlayerIdentification.h"
#include "game/services/ManagerTime.h"

namespace game {

void ScreenResetLifeMachine::Describe(engine::scene::ComponentType<ScreenResetLifeMachine>& t) {
    t.Field("cardPosition", &ScreenResetLifeMachine::cardPosition)
        .Field("buttonHelp", &ScreenResetLifeMachine::buttonHelp)
        .Field("textMessageMachine", &ScreenResetLifeMachine::textMessageMachine)
        .Field("playerColorsWithoutCards", &ScreenResetLifeMachine::playerColorsWithoutCards)
        .Field("playerColorRed", &ScreenResetLifeMachine::playerColorRed)
        .Field("playerColorBlue", &ScreenResetLifeMachine::playerColorBlue)
        .Field("playerColorGreen", &ScreenResetLifeMachine::playerColorGreen)
        .Field("playerColorPurple", &ScreenResetLifeMachine::playerColorPurple)
        .Field("playerColorYellow", &ScreenResetLifeMachine::playerColorYellow)
        .Field("playerColorGrey", &ScreenResetLifeMachine::playerColorGrey)
        .Field("machineTransform", &ScreenResetLifeMachine::machineTransform)
        .Field("textMachineTitle", &ScreenResetLifeMachine::textMachineTitle)
        .Field("scaleCorrective", &ScreenResetLifeMachine::scaleCorrective)
        .Field("posCorrective", &ScreenResetLifeMachine::posCorrective)
        .Handler("OnClickMachineHelp", &ScreenResetLifeMachine::OnClickMachineHelp)
        .Handler("OnClickPointRed", &ScreenResetLifeMachine::OnClickPointRed)
        .Handler("OnClickPointGreen", &ScreenResetLifeMachine::OnClickPointGreen)
        .Handler("OnClickPointBlue", &ScreenResetLifeMachine::OnClickPointBlue)
        .Handler("OnClickPointPurple", &ScreenResetLifeMachine::OnClickPointPurple)
        .Handler("OnClickPointYellow", &ScreenResetLifeMachine::OnClickPointYellow)
        .Handler("OnClickPointGrey", &ScreenResetLifeMachine::OnClickPointGrey);
}

// An empty callback is accepted: a recognised player then goes nowhere, yet the reader is still
// stopped.
void ScreenResetLifeMachine::Configure(const std::string& machineTitle, std::function<void(PlayerRef)> newCallback) {
    callback = std::move(newCallback);
    if (auto* title = textMachineTitle.Get()) title->SetText(machineTitle);
}

void ScreenResetLifeMachine::Start() {
    CardPosition* reader = cardPosition.Get();
    if (reader) {
        // The reader keeps the lambda, so it captures a handle and not `this`: once the machine is
        // gone, Get() gives null and a late read does nothing.
        Handle<ScreenResetLifeMachine> self(this);
        reader->callback = [self](ColorPinType color) {
            if (ScreenResetLifeMachine* machine = self.Get()) machine->OnReadCard(color);
        };
    }
    if (auto* text = textMessageMachine.Get()) text->SetText(PlayerIdentification::Instruction());
    if (MyUtil::playWithCards) {
        Show(buttonHelp, true);
        Show(playerColorsWithoutCards, false);
        // Armed only after the callback is in place, so that the first card read already reaches
        // OnReadCard.
        if (reader) reader->StartRead();
    } else {
        Show(buttonHelp, false);
        Show(playerColorsWithoutCards, true);
        DisableUnusedColors();
    }
}

void ScreenResetLifeMachine::OnReadCard(ColorPinType pinColor) {
    engine::platform::Log::Write(LOG_READ);
    // Tested before the lookup, so a read that comes too early or too late neither hands over a
    // player nor schedules an arming.
    if (!PlayerIdentification::IsOnShow(GetNode())) return;
    PlayerRef player = MyUtil::GetPlayerByColorEnum(pinColor);
    if (!player) {
        RearmLater();
        return;
    }
    // Cancels a pending arming. For example, an unknown card at generation 0 schedules one that
    // remembers 0; if a known colour follows within the second, the generation becomes 1, and the
    // timer finds 0 against 1 and leaves the reader off.
    ++armGeneration;
    // Copied: the callback may replace or destroy what holds it.
    if (auto handOver = callback) handOver(player);
    if (CardPosition* reader = cardPosition.Get()) reader->StopRead();
}

void ScreenResetLifeMachine::RearmLater() {
    Handle<CardPosition> reader = cardPosition;
    // Taken by value now, since the comparison needs the number as it stood when the arming was
    // scheduled.
    const std::uint64_t generation = armGeneration;
    // The routine belongs to this component, so `this` is alive when it fires.
    ManagerTime::After(*this, REARM_SECONDS, [this, reader, generation] {
        if (generation != armGeneration) return;
        if (CardPosition* r = reader.Get()) r->StartRead();
    });
}

void ScreenResetLifeMachine::DisableUnusedColors() {
    // The order is red, green, blue, although the fields are declared red, blue, green. All six
    // share one type, so a swapped pair would compile and show the wrong circle.
    PlayerIdentification::ShowRosterColors(playerColorRed, playerColorGreen, playerColorBlue, playerColorPurple,
                                           playerColorYellow, playerColorGrey);
}

void ScreenResetLifeMachine::OnClickMachineHelp() { PlayerIdentification::OpenCardHelp(); }

// The circles take the same path as a card, so the on-show test and the player lookup hold for
// them too.
void ScreenResetLifeMachine::OnClickPointRed() { OnReadCard(ColorPinType::Red); }
void ScreenResetLifeMachine::OnClickPointGreen() { OnReadCard(ColorPinType::Green); }
void ScreenResetLifeMachine::OnClickPointBlue() { OnReadCard(ColorPinType::Blue); }
void ScreenResetLifeMachine::OnClickPointPurple() { OnReadCard(ColorPinType::Purple); }
void ScreenResetLifeMachine::OnClickPointYellow() { OnReadCard(ColorPinType::Yellow); }
void ScreenResetLifeMachine::OnClickPointGrey() { OnReadCard(ColorPinType::Grey); }

}  // namespace game
