#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Player.h"

namespace game {

// The statement: a player's colour, name and balance and the last four records of his ledger list,
// oldest first. Rows without a record keep what the template shows.
class ScreenBalance : public engine::scene::Component {
    MAQ_COMPONENT(ScreenBalance)
public:
    template <class T>
    using Handle = engine::scene::Handle<T>;
    using Text = engine::ui::Text;

    // Amounts are written in these colours by their sign.
    static constexpr engine::scene::Color COLOR_CREDIT{0.122f, 0.49f, 0.275f, 1.0f};
    static constexpr engine::scene::Color COLOR_DEBIT{0.784f, 0.259f, 0.18f, 1.0f};

    Handle<Text> textBalance1;
    Handle<Text> textPlayerName1;
    Handle<engine::ui::Image> spritePlayerColor;
    std::vector<Handle<Text>> transactionOperations;
    std::vector<Handle<Text>> transactionValues;

    static void Describe(engine::scene::ComponentType<ScreenBalance>& type);

    // Fills the statement for `player` (called right after creation). A record of a type outside the
    // eight raises "!!! ERRO !!! PopupBalance - Tipo de transação inexistente".
    void Configure(const std::shared_ptr<Player>& player);

    // "VER TUDO": the whole history of the player on show, through `seeAll` (the table sets it).
    std::function<void(std::int32_t playerId)> seeAll;
    std::int32_t playerId = 0;
    void OnClickSeeAll();
};

}  // namespace game
