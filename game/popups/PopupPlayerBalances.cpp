/*
 * Sorts the shared roster MyUtil::players by money and writes it into the popup's rows, place by
 * place. Configure must rank before it shows, because ShowRanking reads the roster in whatever
 * order it finds it. Both steps are static and ShowRanking takes its rows as arguments, so they
 * work without an instance of this popup.
 */
#include "game/popups/PopupPlayerBalances.h"

#include <algorithm>

#include "game/core/Ledger.h"
#include "game/core/MyUtil.h"
#include "game/core/Player.h"
#include "game/services/ColorSymbol.h"

namespace game {

namespace {

// A list that is too short or a handle that resolves to nothing is skipped, so a layout may leave
// out some parts of a row.
template <class H>
void Show(const std::vector<H>& list, std::size_t i, bool visible) {
    if (i < list.size())
        if (auto* c = list[i].Get()) c->GetNode().SetActive(visible);
}

void ShowNode(const PopupPlayerBalances::NodeList& list, std::size_t i, bool visible) {
    if (i < list.size())
        if (auto* n = list[i].Get()) n->SetActive(visible);
}

}  // namespace

void PopupPlayerBalances::Describe(engine::scene::ComponentType<PopupPlayerBalances>& type) {
    type.Field("playerColors", &PopupPlayerBalances::playerColors)
        .Field("playerNames", &PopupPlayerBalances::playerNames)
        .Field("playerBalances", &PopupPlayerBalances::playerBalances)
        .Field("playerRows", &PopupPlayerBalances::playerRows)
        .Handler("OnClickOk", &PopupPlayerBalances::OnClickOk);
}

void PopupPlayerBalances::Start() { Configure(); }

void PopupPlayerBalances::Configure() {
    RankPlayers();
    ShowRanking(playerColors, playerNames, playerBalances, playerRows);
}

void PopupPlayerBalances::OnClickOk() { GetNode().Destroy(); }

void PopupPlayerBalances::RankPlayers() {
    std::sort(MyUtil::players.begin(), MyUtil::players.end(), [](const auto& a, const auto& b) {
        // An empty slot (never made by the game) sorts last.
        if (!a || !b) return a && !b;
        // The comparison must stay strict: std::sort requires that equal elements compare false
        // both ways, which >= would break.
        return a->money > b->money;
    });
}

void PopupPlayerBalances::ShowRanking(const ImageList& colors, const TextList& names, const TextList& balances,
                                      const NodeList& rows) {
    // The length of `names` sets how many rows are handled. With 6 names and 4 players, rows 4 and
    // 5 are hidden; an empty roster slot hides its row too.
    for (std::size_t i = 0; i < names.size(); ++i) {
        const Player* player = i < MyUtil::players.size() ? MyUtil::players[i].get() : nullptr;
        bool shown = player != nullptr;
        ShowNode(rows, i, shown);
        Show(colors, i, shown);
        Show(names, i, shown);
        Show(balances, i, shown);
        if (!shown) continue;
        if (i < colors.size()) ColorSymbol::Paint(colors[i].Get(), *player);
        if (auto* name = names[i].Get()) name->SetText(player->name);
        if (i < balances.size())
            if (auto* balance = balances[i].Get()) balance->SetText(Ledger::BalanceText(*player));
    }
}

}  // namespace game
