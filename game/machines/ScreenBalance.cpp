/*
 * Fills a statement screen from a player and his ledger. Configure writes the labels once and
 * keeps the id, and OnClickSeeAll later hands that id to the `seeAll` callback. The labels are a
 * snapshot: a later change of balance shows after another Configure.
 */
#include "game/machines/ScreenBalance.h"

#include "game/core/Ledger.h"
#include "game/core/MyUtil.h"
#include "game/services/ColorSymbol.h"
#include "game/services/ManagerAudio.h"

namespace game {

void ScreenBalance::Describe(engine::scene::ComponentType<ScreenBalance>& t) {
    t.Field("textBalance1", &ScreenBalance::textBalance1)
        .Field("textPlayerName1", &ScreenBalance::textPlayerName1)
        .Field("spritePlayerColor", &ScreenBalance::spritePlayerColor)
        .Field("transactionOperations", &ScreenBalance::transactionOperations)
        .Field("transactionValues", &ScreenBalance::transactionValues)
        .Handler("OnClickSeeAll", &ScreenBalance::OnClickSeeAll);
}

void ScreenBalance::Configure(const std::shared_ptr<Player>& player) {
    if (!player) return;
    // Kept before the ledger check below, so the full history can be asked for even when no rows
    // are shown.
    playerId = player->id;
    ColorSymbol::Paint(spritePlayerColor.Get(), *player);
    if (Text* name = textPlayerName1.Get()) name->SetText(player->name);
    if (Text* balance = textBalance1.Get()) balance->SetText(Ledger::BalanceText(*player));

    // A player without a ledger list (a ledger not opened) has no rows to show.
    if (player->id < 0 || static_cast<std::size_t>(player->id) >= MyUtil::transactions.size()) return;
    const std::vector<Ledger::StatementRow> rows = Ledger::Statement(*player);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The two label lists are bounded separately, so a template with fewer labels than rows
        // leaves the surplus rows out.
        if (i < transactionOperations.size())
            if (Text* label = transactionOperations[i].Get()) label->SetText(rows[i].operation);
        if (i < transactionValues.size())
            if (Text* value = transactionValues[i].Get()) {
                value->SetText(rows[i].value);
                value->color = rows[i].value.starts_with("-") ? COLOR_DEBIT : COLOR_CREDIT;
            }
    }
}

void ScreenBalance::OnClickSeeAll() {
    // Id 0 is the initial value and counts as nobody configured; the tap then makes no sound
    // either.
    if (playerId == 0 || !seeAll) return;
    ManagerAudio::Play(ManagerAudio::SoundEffectTypes::Click1);
    seeAll(playerId);
}

}  // namespace game
