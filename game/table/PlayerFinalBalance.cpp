#include "game/table/PlayerFinalBalance.h"

#include <limits>
#include <utility>

#include "game/core/Ledger.h"
#include "game/services/ColorSymbol.h"
#include "game/services/ManagerAudio.h"
#include "game/table/ManagerGame.h"

namespace game {

namespace {

// The sum, held at the ends of the 64-bit range instead of wrapping.
std::int64_t AddHeld(std::int64_t money, std::int64_t value) {
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(money, value, &sum)) return sum;
    return value < 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
}

}  // namespace

void PlayerFinalBalance::Describe(engine::scene::ComponentType<PlayerFinalBalance>& type) {
    type.Field("spritePlayerColor", &PlayerFinalBalance::spritePlayerColor)
        .Field("textPlayerName", &PlayerFinalBalance::textPlayerName)
        .Field("textPlayerBalance", &PlayerFinalBalance::textPlayerBalance)
        .Handler("OnClickPlus", &PlayerFinalBalance::OnClickPlus)
        .Handler("OnClickMinus", &PlayerFinalBalance::OnClickMinus);
}

void PlayerFinalBalance::Configure(std::shared_ptr<Player> jogador, std::int32_t indice) {
    player = std::move(jogador);
    index = indice;
    if (!player) return;
    ColorSymbol::Paint(spritePlayerColor.Get(), *player);
    if (auto* name = textPlayerName.Get()) name->SetText(player->name);
    if (auto* balance = textPlayerBalance.Get()) balance->SetText(Ledger::BalanceText(*player));
}

void PlayerFinalBalance::UpdateBalance(std::int64_t value) {
    if (!player) return;
    player->money = AddHeld(player->money, value);
    if (auto* balance = textPlayerBalance.Get()) balance->SetText(Ledger::BalanceText(*player));
}

void PlayerFinalBalance::OnClickPlus() {
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Click1);
    if (ManagerGame::Instance) ManagerGame::Instance->CreateFinalBalanceInput(true, index);
}

void PlayerFinalBalance::OnClickMinus() {
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Click1);
    if (ManagerGame::Instance) ManagerGame::Instance->CreateFinalBalanceInput(false, index);
}

}  // namespace game
