/*
 * Turns a card colour or a tapped colour button into a request for that player's statement. Start
 * wires and arms the reader and places the machine; from then on both kinds of input meet in
 * OnReadCard, which either opens the statement through the table and closes the reader, or arms
 * the reader again after a pause. `armGeneration` ties the delayed arming to the reads: a
 * successful read changes it, and an arming that still waits sees the difference and does nothing.
 * `posCorrective` remembers how far the machine has been lowered, so that a new screen size can be
 * applied on top of the old one.
 */
#include "game/machines/ScreenBalanceMachine.h"

#include <memory>

#include "engine/platform/Log.h"
#include "engine/platform/ScreenMetrics.h"
#include "game/core/NodeHandles.h"
#include "game/core/Player.h"
#include "game/machines/PlayerIdentification.h"
#include "game/services/ManagerTime.h"
#include "game/setup/ManagerScene.h"
#include "game/table/ManagerGame.h"

namespace game {

void ScreenBalanceMachine::Describe(engine::scene::ComponentType<ScreenBalanceMachine>& t) {
    t.Field("cardPosition", &ScreenBalanceMachine::cardPosition)
        .Field("buttonHelp", &ScreenBalanceMachine::buttonHelp)
        .Field("playerColorsWithoutCards", &ScreenBalanceMachine::playerColorsWithoutCards)
        .Field("textMessageMachine", &ScreenBalanceMachine::textMessageMachine)
        .Field("playerColorRed", &ScreenBalanceMachine::playerColorRed)
        .Field("playerColorBlue", &ScreenBalanceMachine::playerColorBlue)
        .Field("playerColorGreen", &ScreenBalanceMachine::playerColorGreen)
        .Field("playerColorPurple", &ScreenBalanceMachine::playerColorPurple)
        .Field("playerColorYellow", &ScreenBalanceMachine::playerColorYellow)
        .Field("playerColorGrey", &ScreenBalanceMachine::playerColorGrey)
        .Field("machineTransform", &ScreenBalanceMachine::machineTransform)
        .Field("scaleCorrective", &ScreenBalanceMachine::scaleCorrective)
        .Field("posCorrective", &ScreenBalanceMachine::posCorrective)
        .Field("messageHolder", &ScreenBalanceMachine::messageHolder)
        .Handler("OnClickMachineHelp", &ScreenBalanceMachine::OnClickMachineHelp)
        .Handler("OnClickPointRed", &ScreenBalanceMachine::OnClickPointRed)
        .Handler("OnClickPointGreen", &ScreenBalanceMachine::OnClickPointGreen)
        .Handler("OnClickPointBlue", &ScreenBalanceMachine::OnClickPointBlue)
        .Handler("OnClickPointPurple", &ScreenBalanceMachine::OnClickPointPurple)
        .Handler("OnClickPointYellow", &ScreenBalanceMachine::OnClickPointYellow)
        .Handler("OnClickPointGrey", &ScreenBalanceMachine::OnClickPointGrey);
}

void ScreenBalanceMachine::Start() {
    if (CardPosition* reader = cardPosition.Get()) {
        // The reader keeps this callback, so it holds a handle and not `this`: once the machine is
        // gone, Get gives null and the read is dropped.
        Handle<ScreenBalanceMachine> self(this);
        reader->callback = [self](ColorPinType color) {
            if (ScreenBalanceMachine* machine = self.Get()) machine->OnReadCard(color);
        };
        // Armed in both modes; in colour mode the reader stays idle.
        reader->StartRead();
    }

    if (auto* text = textMessageMachine.Get()) text->SetText(PlayerIdentification::Instruction());
    if (MyUtil::playWithCards) {
        Show(buttonHelp, true);
        Show(playerColorsWithoutCards, false);
    } else {
        Show(buttonHelp, false);
        Show(playerColorsWithoutCards, true);
        DisableUnusedColors();
    }

    // The template's position has not been lowered yet, hence zero.
    PlaceMachine(0.0f);
}

void ScreenBalanceMachine::OnScreenChanged() {
    // The value passed is the lowering of the last placement, copied before PlaceMachine
    // overwrites the field. Before the first frame there is nothing to correct, since Start places
    // the machine itself.
    if (HasStarted()) PlaceMachine(posCorrective);
}

void ScreenBalanceMachine::PlaceMachine(float lowered) {
    scaleCorrective = MachineScale();
    posCorrective = (1.0f - scaleCorrective) * POS_FACTOR;
    if (Node* machine = machineTransform.Get()) {
        machine->scale = {scaleCorrective, scaleCorrective, scaleCorrective};
        // Moves by the difference between the new and the old lowering, so repeated calls do not
        // add up. At scale 0.8 the lowering is 0.2 * 8.3 = 1.66 units; a change to 0.9 needs 0.83,
        // so y changes by -(0.83 - 1.66) = +0.83 units and the machine rises.
        machine->position.y -= (posCorrective - lowered) * ManagerScene::CAMERA_PIXEL_PER_METER;
        // Half the scaled height leads from the machine's centre to its top edge: with y = -166,
        // height 1000 and scale 0.8 the message sits at -166 + 400 + 60 = 294.
        if (Node* message = messageHolder.Get())
            message->position.y = machine->position.y + machine->size.y * scaleCorrective * 0.5f + MESSAGE_GAP;
    }
}

float ScreenBalanceMachine::MachineScale() {
    if (ManagerScene::Instance) return ManagerScene::Instance->machineScale;
    auto& screen = engine::platform::ScreenMetrics::Main();
    return ManagerScene::Measure(static_cast<float>(screen.PixelWidth()), static_cast<float>(screen.PixelHeight()),
                                 screen.Dpi())
        .machineScale;
}

bool ScreenBalanceMachine::IsOnShow() const { return PlayerIdentification::IsOnShow(GetNode()); }

void ScreenBalanceMachine::OnReadCard(ColorPinType pinColor) {
    engine::platform::Log::Write(LOG_READ);
    // The colour buttons do not pass through the reader, so stopping the reader cannot hold them
    // back; this test does.
    if (!IsOnShow()) return;
    std::shared_ptr<Player> player = MyUtil::GetPlayerByColorEnum(pinColor);
    if (!player) {
        RearmLater();
        return;
    }
    // Cancels an arming that still waits. An unknown card queues one under generation 0; if a
    // known colour button is tapped half a second later, the generation becomes 1 and the queued
    // routine leaves the reader closed.
    ++armGeneration;
    if (ManagerGame* table = ManagerGame::Instance) table->CreateBalancePopup(player);
    if (CardPosition* reader = cardPosition.Get()) reader->StopRead();
}

void ScreenBalanceMachine::RearmLater() {
    Handle<CardPosition> reader = cardPosition;
    // Taken by value now, to be compared with the field when the delay is over.
    const std::uint64_t generation = armGeneration;
    // The routine belongs to this component, so `this` is alive when it fires.
    ManagerTime::After(*this, REARM_SECONDS, [this, reader, generation] {
        if (generation != armGeneration) return;
        if (CardPosition* r = reader.Get()) r->StartRead();
    });
}

void ScreenBalanceMachine::DisableUnusedColors() {
    PlayerIdentification::ShowRosterColors(playerColorRed, playerColorGreen, playerColorBlue, playerColorPurple,
                                           playerColorYellow, playerColorGrey);
}

void ScreenBalanceMachine::OnClickMachineHelp() { PlayerIdentification::OpenCardHelp(); }

void ScreenBalanceMachine::OnClickPointRed() { OnReadCard(ColorPinType::Red); }
void ScreenBalanceMachine::OnClickPointGreen() { OnReadCard(ColorPinType::Green); }
void ScreenBalanceMachine::OnClickPointBlue() { OnReadCard(ColorPinType::Blue); }
void ScreenBalanceMachine::OnClickPointPurple() { OnReadCard(ColorPinType::Purple); }
void ScreenBalanceMachine::OnClickPointYellow() { OnReadCard(ColorPinType::Yellow); }
void ScreenBalanceMachine::OnClickPointGrey() { OnReadCard(ColorPinType::Grey); }

}  // namespace game
