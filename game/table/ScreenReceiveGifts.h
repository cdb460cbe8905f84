#pragma once

#include <cstdint>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/TypeInfo.h"
#include "game/core/Player.h"

namespace game {

// The gift choice: every other player gives 1000 or 2000 to the player who then identifies on the
// gift machine. Before the machine opens, every player (the future receiver included) must be able to
// pay the gift; the first who cannot, in roster order, is named in a "SALDO INSUFICIENTE!" message.
class ScreenReceiveGifts : public engine::scene::Component {
    MAQ_COMPONENT(ScreenReceiveGifts)
public:
    static constexpr std::int64_t GIFT_SMALL = 1000;
    static constexpr std::int64_t GIFT_LARGE = 2000;
    static inline const char* const TEXT_NO_MONEY_TITLE = "SALDO INSUFICIENTE!";
    static inline const char* const TEXT_NO_MONEY =
        " não possui saldo suficiente. Pegue notas promissórias antes de fazer essa ação.";

    static void Describe(engine::scene::ComponentType<ScreenReceiveGifts>& type);

    void OnClick1000();
    void OnClick2000();

    // The first player of the roster with less than `amount`, or none.
    static std::shared_ptr<Player> FirstWithout(std::int64_t amount);
    // Tells the players who cannot pay, or asks the table for the gift machine.
    void CheckIfSomeoneHasntMoney(std::int64_t amount);
};

}  // namespace game
