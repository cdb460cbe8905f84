#pragma once

#include <cstdint>
#include <memory>

#include "game/core/Player.h"

namespace game {

// One ledger record: a money movement as seen by `player`.
class Transaction {
public:
    enum class TransactionType : std::int32_t {
        InitialMoney = 0,
        PayBank = 1,
        ReceiveBank = 2,
        PayPlayer = 3,
        ReceivePlayer = 4,
        PayGift = 5,
        ReceiveGift = 6,
        ReceiveSalary = 7,
        TOTAL = 8,
    };

    std::shared_ptr<Player> player;
    TransactionType transactionType = TransactionType::InitialMoney;
    std::int64_t valuePrice = 0;
    std::shared_ptr<Player> playerDestiny;  // the other player of a transfer; empty otherwise
};

}  // namespace game
