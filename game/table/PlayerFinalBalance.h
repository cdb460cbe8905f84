#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/scene/TypeInfo.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Player.h"

namespace game {

// One row of the final-balance screen: a player's colour, name and balance, with a plus and a minus
// button that open the table's keypad for this row. Corrections change the balance only: no ledger
// record, no saving. Under the balance the row lists the corrections made ("− $ 15.000  + $ 3.000").
class PlayerFinalBalance : public engine::scene::Component {
    MAQ_COMPONENT(PlayerFinalBalance)
public:
    template <class T>
    using Handle = engine::scene::Handle<T>;

    Handle<engine::ui::Image> spritePlayerColor;
    Handle<engine::ui::Text> textPlayerName;
    Handle<engine::ui::Text> textPlayerBalance;
    Handle<engine::ui::Text> textCorrections;
    // The corrections made, in order (0 is not one).
    std::vector<std::int64_t> corrections;
    // The newest corrections the line shows; older ones are summed up as "…".
    static constexpr std::size_t SHOWN_CORRECTIONS = 4;
    std::shared_ptr<Player> player;
    std::int32_t index = 0;

    static void Describe(engine::scene::ComponentType<PlayerFinalBalance>& type);

    // Binds the row to a player and its position among the rows, and shows him.
    void Configure(std::shared_ptr<Player> jogador, std::int32_t indice);
    // Adds `value` (negative to subtract) to the player's balance, without a lower limit.
    void UpdateBalance(std::int64_t value);

    void OnClickPlus();
    void OnClickMinus();

    // "+ $ 15.000" or "− $ 15.000" (a true minus sign).
    static std::string CorrectionText(std::int64_t value);
    // The sign and the player of a correction for the keypad's caption: "Ana: −".
    static std::string Subject(const Player& player, bool isPlus);

private:
    void ShowCorrections();
};

}  // namespace game
