#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/core/Transaction.h"

namespace game {

// The rules of MyUtil::transactions: opening it for a match, appending records, and the rows of a
// player's statement.
class Ledger {
public:
    struct StatementRow {
        std::string operation;  // the label of the record's type
        std::string value;      // sign and money text, no currency sign
    };

    // N + 1 new empty lists for a roster of N, then one InitialMoney record per player in roster order.
    static void Open(std::int64_t initialMoney);
    // Appends to the list at the record's player id.
    static void Append(const std::shared_ptr<Player>& player, Transaction::TransactionType type, std::int64_t value,
                       const std::shared_ptr<Player>& playerDestiny = nullptr);

    static const char* Sign(Transaction::TransactionType type);
    static std::string Label(const Transaction& transaction);
    // The last four records of the player's list, oldest first.
    static std::vector<StatementRow> Statement(const Player& player);
};

}  // namespace game
