/*
 * Opens a payment machine for a chosen action, amount and payer, one at a time. The four action
 * handlers differ only in the arguments they pass to Open, which stores them before it replaces
 * the machine; the mode handlers switch MyUtil's card flag and call Reopen to repeat the stored
 * request. When the scene has a game table, Open also sets its transfer flag to match.
 */
#include "game/machines/MachineGallery.h"

#include <string>
#include <utility>

#include "game/core/Player.h"
#include "game/table/ManagerGame.h"

namespace game {

namespace {

void Seat(const std::string& name, std::int64_t money, MyUtil::ColorPinType colour) {
    MyUtil::players.push_back(std::make_shared<Player>(static_cast<std::int32_t>(MyUtil::players.size() + 1), name,
                                                       money, MyUtil::GetColorByEnum(colour),
                                                       MyUtil::GetDisabledColorByEnum(colour), colour));
}

}  // namespace

void MachineGallery::Describe(engine::scene::ComponentType<MachineGallery>& t) {
    t.Field("machineTemplate", &MachineGallery::machineTemplate)
        .Field("holder", &MachineGallery::holder)
        .Field("withCards", &MachineGallery::withCards)
        .Field("amount", &MachineGallery::amount)
        .Handler("OnClickCardMode", &MachineGallery::OnClickCardMode)
        .Handler("OnClickColourMode", &MachineGallery::OnClickColourMode)
        .Handler("OnClickPayment", &MachineGallery::OnClickPayment)
        .Handler("OnClickRefusal", &MachineGallery::OnClickRefusal)
        .Handler("OnClickDeposit", &MachineGallery::OnClickDeposit)
        .Handler("OnClickTransfer", &MachineGallery::OnClickTransfer);
}

void MachineGallery::Start() {
    if (MyUtil::players.empty()) {
        Seat("Ana", 10000, MyUtil::ColorPinType::Red);
        // Beto's 1000 is below the default amount of 1500, so even the ordinary payment meets a
        // player who cannot cover it.
        Seat("Beto", 1000, MyUtil::ColorPinType::Blue);
        Seat("Carolina", 25000, MyUtil::ColorPinType::Yellow);
        Seat("Davi", 7300, MyUtil::ColorPinType::Purple);
    }
    MyUtil::playWithCards = withCards;
    OnClickPayment();
}

void MachineGallery::OnClickCardMode() {
    withCards = true;
    MyUtil::playWithCards = true;
    Reopen();
}

void MachineGallery::OnClickColourMode() {
    withCards = false;
    MyUtil::playWithCards = false;
    Reopen();
}

void MachineGallery::OnClickPayment() { Open(MyUtil::ActionType::Payment, amount, nullptr); }

void MachineGallery::OnClickRefusal() {
    // More than anybody of the roster has.
    std::int64_t most = 0;
    // Empty entries are skipped. With the sample roster the highest balance is Carolina's 25000,
    // so the machine asks for 25001.
    for (const auto& p : MyUtil::players)
        if (p && p->money > most) most = p->money;
    Open(MyUtil::ActionType::Payment, most + 1, nullptr);
}

void MachineGallery::OnClickDeposit() { Open(MyUtil::ActionType::Deposit, amount, nullptr); }

void MachineGallery::OnClickTransfer() {
    // The receiving half, on the scene's table in transfer mode: the first player has already paid.
    std::shared_ptr<Player> payer = MyUtil::players.empty() ? nullptr : MyUtil::players.front();
    Open(MyUtil::ActionType::Deposit, amount, payer);
}

// Repeats the stored amount as it was: after a refusal it is not worked out again from the
// balances. The payer goes by value, so Open can overwrite lastPayer while using it.
void MachineGallery::Reopen() { Open(lastAction, lastAmount, lastPayer); }

void MachineGallery::Open(MyUtil::ActionType action, std::int64_t value, std::shared_ptr<Player> payer) {
    // Stored before the early returns below, so Reopen can repeat the request even if no machine
    // could be opened this time.
    lastAction = action;
    lastAmount = value;
    lastPayer = payer;
    if (ScreenMachine* old = machine.Get()) old->GetNode().Destroy();
    machine.Reset();
    engine::scene::Node* parent = holder.Get();
    if (!parent || !machineTemplate) return;
    engine::scene::Node& copy = parent->AddChild(machineTemplate.prototype->Clone());
    ScreenMachine* screen = copy.GetComponent<ScreenMachine>();
    if (!screen) return;
    machine = screen;
    // Written on every opened machine, not just for transfers, so that a payment or deposit opened
    // after a transfer clears the flag. It comes before Configure, which takes the payer by move
    // and would leave nothing to compare.
    if (ManagerGame::Instance) ManagerGame::Instance->isPayingPlayer = payer != nullptr;
    screen->Configure(action, nullptr, value, nullptr, nullptr, std::move(payer), true);
}

}  // namespace game
