/*
 * Shows one screen at a time: each button handler ends in Open, which destroys the screen on show,
 * clones a template under the holder and remembers which kind it was. Where a screen needs a
 * player or a callback, the caller then finds its component on the clone and configures it. The
 * callbacks lead back into the gallery, from the reset machine to the confirmation and from there
 * to the statement. The roster and the card mode live in MyUtil, outside the gallery, and Start
 * fills the roster only when it is empty.
 */
#include "game/machines/BalanceGallery.h"

#include <string>
#include <utility>

#include "game/core/Ledger.h"
#include "game/core/MyUtil.h"
#include "game/machines/ScreenBalance.h"
#include "game/machines/ScreenResetLife.h"
#include "game/machines/ScreenResetLifeMachine.h"

namespace game {

namespace {

using Type = Transaction::TransactionType;
using PlayerRef = std::shared_ptr<Player>;

PlayerRef Seat(const std::string& name, MyUtil::ColorPinType colour) {
    // The size is read before the push, so ids follow the seating order from 1: Ana gets 1, Davi
    // 4.
    auto player = std::make_shared<Player>(static_cast<std::int32_t>(MyUtil::players.size() + 1), name, 10000,
                                           MyUtil::GetColorByEnum(colour), MyUtil::GetDisabledColorByEnum(colour),
                                           colour);
    MyUtil::players.push_back(player);
    return player;
}

// A small match in which every kind of record has happened: Ana has more than four records, Beto two.
void SeatMatch() {
    PlayerRef ana = Seat("Ana", MyUtil::ColorPinType::Red);
    PlayerRef beto = Seat("Beto", MyUtil::ColorPinType::Blue);
    PlayerRef carolina = Seat("Carolina", MyUtil::ColorPinType::Yellow);
    PlayerRef davi = Seat("Davi", MyUtil::ColorPinType::Purple);
    // The same 10000 that Seat gives each player; change both together or the ledger opens on a
    // different sum from the balances.
    Ledger::Open(10000);
    // Takes the amount twice because the record holds it without a sign and the type tells the
    // direction: PayBank of 1500 goes with a delta of -1500.
    auto move = [](const PlayerRef& p, Type type, std::int64_t value, std::int64_t delta) {
        p->money += delta;
        Ledger::Append(p, type, value);
    };
    move(ana, Type::PayBank, 1500, -1500);
    ana->money += 2000;
    beto->money -= 2000;
    Ledger::RecordTransfer(beto, ana, 2000);
    move(ana, Type::ReceiveSalary, 5000, 5000);
    move(carolina, Type::ReceiveBank, 250000, 250000);
    carolina->money += 3000;
    // Three givers at 1000 each make the 3000 added to Carolina above; RecordGifts is given the
    // amount per giver, not the total.
    for (const PlayerRef& p : {ana, beto, davi}) p->money -= 1000;
    Ledger::RecordGifts(carolina, 1000);
    davi->money -= 2700;
    carolina->money += 2700;
    Ledger::RecordTransfer(davi, carolina, 2700);
}

}  // namespace

void BalanceGallery::Describe(engine::scene::ComponentType<BalanceGallery>& t) {
    t.Field("balanceMachineTemplate", &BalanceGallery::balanceMachineTemplate)
        .Field("statementTemplate", &BalanceGallery::statementTemplate)
        .Field("resetLifeMachineTemplate", &BalanceGallery::resetLifeMachineTemplate)
        .Field("resetLifeTemplate", &BalanceGallery::resetLifeTemplate)
        .Field("holder", &BalanceGallery::holder)
        .Field("withCards", &BalanceGallery::withCards)
        .Handler("OnClickCardMode", &BalanceGallery::OnClickCardMode)
        .Handler("OnClickColourMode", &BalanceGallery::OnClickColourMode)
        .Handler("OnClickBalanceMachine", &BalanceGallery::OnClickBalanceMachine)
        .Handler("OnClickStatement", &BalanceGallery::OnClickStatement)
        .Handler("OnClickResetLifeMachine", &BalanceGallery::OnClickResetLifeMachine)
        .Handler("OnClickResetLife", &BalanceGallery::OnClickResetLife);
}

void BalanceGallery::Start() {
    // A roster already in place is kept with its balances, and no sample records are added to it.
    if (MyUtil::players.empty()) SeatMatch();
    MyUtil::playWithCards = withCards;
    OnClickBalanceMachine();
}

void BalanceGallery::OnClickCardMode() {
    withCards = true;
    MyUtil::playWithCards = true;
    Reopen();
}

void BalanceGallery::OnClickColourMode() {
    withCards = false;
    MyUtil::playWithCards = false;
    Reopen();
}

void BalanceGallery::OnClickBalanceMachine() { Open(balanceMachineTemplate, Shown::BalanceMachine); }

void BalanceGallery::OnClickStatement() { OpenStatement(NextPlayer()); }

void BalanceGallery::OnClickResetLifeMachine() {
    engine::scene::Node* node = Open(resetLifeMachineTemplate, Shown::ResetLifeMachine);
    auto* machine = node ? node->GetComponent<ScreenResetLifeMachine>() : nullptr;
    if (!machine) return;
    // The callback holds a Handle rather than `this`, so it does nothing if the gallery is gone by
    // the time a player is identified.
    engine::scene::Handle<BalanceGallery> self(this);
    machine->Configure("VOLTAR PARA O INÍCIO", [self](PlayerRef player) {
        // This destroys the machine whose callback is running; that works because Destroy waits
        // for the end of the frame.
        if (BalanceGallery* gallery = self.Get()) gallery->OpenResetLife(player);
    });
}

void BalanceGallery::OnClickResetLife() { OpenResetLife(lastPlayer ? lastPlayer : NextPlayer()); }

PlayerRef BalanceGallery::NextPlayer() {
    if (MyUtil::players.empty()) return nullptr;
    // The counter only grows and is wrapped on reading, so the index fits whatever size the roster
    // has now: with four players, a count of 5 gives index 1. The empty check above also keeps the
    // modulo from dividing by zero.
    PlayerRef player = MyUtil::players[nextPlayer % MyUtil::players.size()];
    ++nextPlayer;
    return player;
}

void BalanceGallery::OpenStatement(const PlayerRef& player) {
    lastPlayer = player;
    engine::scene::Node* node = Open(statementTemplate, Shown::Statement);
    if (auto* statement = node ? node->GetComponent<ScreenBalance>() : nullptr) statement->Configure(player);
}

void BalanceGallery::OpenResetLife(const PlayerRef& player) {
    lastPlayer = player;
    engine::scene::Node* node = Open(resetLifeTemplate, Shown::ResetLife);
    auto* confirmation = node ? node->GetComponent<ScreenResetLife>() : nullptr;
    if (!confirmation) return;
    engine::scene::Handle<BalanceGallery> self(this);
    // Leaving the confirmation shows the player's statement.
    confirmation->Configure(player, [self, player] {
        if (BalanceGallery* gallery = self.Get()) gallery->OpenStatement(player);
    });
}

void BalanceGallery::Reopen() {
    switch (shown) {
        case Shown::BalanceMachine: OnClickBalanceMachine(); break;
        // Calls OpenStatement directly, since OnClickStatement would move on to the next player
        // and a change of mode must keep the one on show.
        case Shown::Statement: OpenStatement(lastPlayer); break;
        case Shown::ResetLifeMachine: OnClickResetLifeMachine(); break;
        case Shown::ResetLife: OpenResetLife(lastPlayer); break;
    }
}

// Returns the new node, or null when the holder is gone or the template is empty. The old screen
// is dropped and `shown` updated even then, so callers must check the result before looking for a
// component.
engine::scene::Node* BalanceGallery::Open(const engine::scene::TemplateRef& screenTemplate, Shown what) {
    shown = what;
    if (engine::scene::Node* old = screen.Get()) old->Destroy();
    screen.Reset();
    engine::scene::Node* parent = holder.Get();
    if (!parent || !screenTemplate) return nullptr;
    engine::scene::Node& copy = parent->AddChild(screenTemplate.prototype->Clone());
    screen = &copy;
    return &copy;
}

}  // namespace game
