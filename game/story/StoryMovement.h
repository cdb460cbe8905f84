#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/core/Transaction.h"

namespace game {

// One money movement of a match as the story reads it: what it was, who it touched and how, and the
// ledger records it wrote. Made from the match journal (or, for a match without one, from its ledger).
struct StoryMovement {
    enum class Kind : std::int32_t {
        Start = 0,  // registration: everyone's initial money
        PayBank,
        ReceiveBank,
        Transfer,
        Salary,
        Gifts,
        ResetLife,
        EventCard,
        Ledger,  // records without details: the records alone say what they were
    };

    struct Balance {
        std::int32_t player = 0;
        std::int64_t before = 0;
        std::int64_t after = 0;
    };

    struct Record {
        std::int32_t player = 0;
        Transaction::TransactionType type = Transaction::TransactionType::InitialMoney;
        std::int64_t value = 0;
    };

    std::int64_t number = 0;
    std::string time;  // local time "yyyy-MM-ddTHH:mm:ss", or "" when unknown
    Kind kind = Kind::Ledger;
    std::int32_t player = 0;       // the payer, or the one who received or went back to the start
    std::int32_t otherPlayer = 0;  // the receiver of a transfer
    std::int64_t amount = 0;       // for gifts, what each giver paid
    bool bonusPlayed = false;      // salary with the bonus game
    std::int64_t plainSalary = 0;  // salary with the bonus game: the salary without it
    std::vector<std::int32_t> givers;
    std::string cardTitle;
    Kind cardMovement = Kind::PayBank;  // event card: PayBank, ReceiveBank or Transfer
    std::vector<Balance> balances;      // every player it touched
    std::vector<Record> records;
};

}  // namespace game
