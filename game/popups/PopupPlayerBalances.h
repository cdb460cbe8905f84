#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Node.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

// The current ranking during a match: one row per player, highest balance first. Showing it sorts
// the roster itself by balance; ids, and so the ledger lists, stay as they were.
class PopupPlayerBalances : public engine::scene::Component {
    MAQ_COMPONENT(PopupPlayerBalances)
public:
    using ImageList = std::vector<engine::scene::Handle<engine::ui::Image>>;
    using TextList = std::vector<engine::scene::Handle<engine::ui::Text>>;
    using NodeList = std::vector<engine::scene::Handle<engine::scene::Node>>;

    ImageList playerColors;
    TextList playerNames;
    TextList playerBalances;
    // The background of each row, hidden with the row's contents (may be empty).
    NodeList playerRows;

    static void Describe(engine::scene::ComponentType<PopupPlayerBalances>& type);

    void Start() override;

    // Ranks the roster and fills the rows.
    void Configure();
    // Closes the popup, without a sound.
    void OnClickOk();

    // Sorts MyUtil::players in place by money, highest first; equal balances in no guaranteed order.
    static void RankPlayers();
    // Row i shows roster player i (colour, name, "$ " and the balance); rows beyond the roster are hidden.
    static void ShowRanking(const ImageList& colors, const TextList& names, const TextList& balances,
                            const NodeList& rows);
};

}  // namespace game
