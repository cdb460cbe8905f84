#pragma once

#include <cstdint>

#include "engine/platform/Result.h"

namespace game {

// The initial amount of money of a match that is about to start (the roster is registered and its
// ledger opened). Both ways out of the change-value scene go through it.
class InitialMoney {
public:
    // Stores `amount` as the initial-money setting, gives it to every player, reopens the ledger so that
    // each opening record carries it, and saves the match. A negative amount changes nothing and fails.
    // A failed save leaves the match in memory as applied and the previous file untouched.
    static engine::platform::Status Apply(std::int64_t amount);
};

}  // namespace game
