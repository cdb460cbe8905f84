/*
 * Shows a player's name, colour and balance in a row and applies typed corrections straight to the
 * shared Player, so every holder of that object sees the new money. Configure has to bind a player
 * first; until then UpdateBalance does nothing. A button tap moves no money itself: it passes the
 * sign and the row's index to ManagerGame. Both Configure and UpdateBalance end in
 * ShowCorrections, which rebuilds the corrections line from the stored list.
 */
#include "game/table/PlayerFinalBalance.h"

#include <limits>
#include <utility>

#include "game/core/Ledger.h"
#include "game/core/MyUtil.h"
#include "game/services/ColorSymbol.h"
#include "game/services/ManagerAudio.h"
#include "game/table/ManagerGame.h"

namespace game {

namespace {

// The sum, held at the ends of the 64-bit range instead of wrapping.
std::int64_t AddHeld(std::int64_t money, std::int64_t value) {
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(money, value, &sum)) return sum;
    // A sum can overflow only when both operands have the same sign, so the sign of `value` alone
    // tells which end was passed: the maximum plus 1 stays at the maximum, the minimum plus -1 at
    // the minimum.
    return value < 0 ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
}

}  // namespace

void PlayerFinalBalance::Describe(engine::scene::ComponentType<PlayerFinalBalance>& type) {
    type.Field("spritePlayerColor", &PlayerFinalBalance::spritePlayerColor)
        .Field("textPlayerName", &PlayerFinalBalance::textPlayerName)
        .Field("textPlayerBalance", &PlayerFinalBalance::textPlayerBalance)
        .Field("textCorrections", &PlayerFinalBalance::textCorrections)
        .Handler("OnClickPlus", &PlayerFinalBalance::OnClickPlus)
        .Handler("OnClickMinus", &PlayerFinalBalance::OnClickMinus);
}

void PlayerFinalBalance::Configure(std::shared_ptr<Player> jogador, std::int32_t indice) {
    player = std::move(jogador);
    index = indice;
    // With a null player the index is still stored, but the texts and colour keep what they had.
    if (!player) return;
    ColorSymbol::Paint(spritePlayerColor.Get(), *player);
    if (auto* name = textPlayerName.Get()) name->SetText(player->name);
    if (auto* balance = textPlayerBalance.Get()) balance->SetText(Ledger::BalanceText(*player));
    ShowCorrections();
}

void PlayerFinalBalance::UpdateBalance(std::int64_t value) {
    if (!player) return;
    player->money = AddHeld(player->money, value);
    if (auto* balance = textPlayerBalance.Get()) balance->SetText(Ledger::BalanceText(*player));
    // A 0 refreshes the texts but leaves no entry in the list.
    if (value != 0) corrections.push_back(value);
    ShowCorrections();
}

std::string PlayerFinalBalance::CorrectionText(std::int64_t value) {
    // The magnitude of the most negative amount does not fit in 64 bits; it is held one unit short.
    const std::int64_t magnitude = value < 0 ? (value == std::numeric_limits<std::int64_t>::min()
                                                    ? std::numeric_limits<std::int64_t>::max()
                                                    : -value)
                                             : value;
    // The sign is written here, so the formatter gets only the magnitude: -15000 becomes the minus
    // prefix followed by the text for 15000.
    return (value < 0 ? "− $ " : "+ $ ") + MyUtil::FormatTextMoney(magnitude);
}

std::string PlayerFinalBalance::Subject(const Player& player, bool isPlus) {
    return player.name + (isPlus ? ": +" : ": −");
}

void PlayerFinalBalance::ShowCorrections() {
    auto* text = textCorrections.Get();
    if (!text) return;
    std::string line;
    // The size is compared before subtracting because an unsigned difference would wrap for short
    // lists. With 6 corrections `first` is 2, so entries 2 to 5 are shown after the "…".
    const std::size_t first = corrections.size() > SHOWN_CORRECTIONS ? corrections.size() - SHOWN_CORRECTIONS : 0;
    if (first > 0) line = "…";
    for (std::size_t i = first; i < corrections.size(); ++i)
        line += (line.empty() ? "" : "  ") + CorrectionText(corrections[i]);
    text->SetText(line);
    // Without corrections the whole text node is switched off; the first one switches it on again.
    text->GetNode().SetActive(!line.empty());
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
