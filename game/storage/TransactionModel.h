#pragma once

#include <cstdint>
#include <optional>

#include "game/storage/PlayerModel.h"

namespace game {

// The saved copy of one Transaction. Each snapshot is its own object.
struct TransactionModel {
    std::optional<PlayerModel> player;
    std::int32_t transactionType = 0;
    std::int64_t valuePrice = 0;
    std::optional<PlayerModel> playerDestiny;

    friend bool operator==(const TransactionModel&, const TransactionModel&) = default;
};

}  // namespace game
