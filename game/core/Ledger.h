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

        friend bool operator==(const StatementRow&, const StatementRow&) = default;
    };

    // N + 1 new empty lists for a roster of N, then one InitialMoney record per player in roster order; the
    // match journal starts again from them (MatchJournal::Begin).
    static void Open(std::int64_t initialMoney);
    // Appends to the list at the record's player id.
    static void Append(const std::shared_ptr<Player>& player, Transaction::TransactionType type, std::int64_t value,
                       const std::shared_ptr<Player>& playerDestiny = nullptr);

    // A transfer: PayPlayer on the payer's list, then ReceivePlayer on the receiver's, each naming the other.
    static void RecordTransfer(const std::shared_ptr<Player>& payer, const std::shared_ptr<Player>& receiver,
                               std::int64_t value);
    // A gift collection, visiting the roster in its order: ReceiveGift of perGiver × (N − 1) for the
    // receiver, PayGift of perGiver for every other player. Balances are the caller's.
    static void RecordGifts(const std::shared_ptr<Player>& receiver, std::int64_t perGiver);
    // A reset of life: the balance becomes the initial money and the player's list holds only a new
    // InitialMoney record.
    static void ResetLife(const std::shared_ptr<Player>& player, std::int64_t initialMoney);

    // The statement's balance line: "$ " and the money text.
    static std::string BalanceText(const Player& player);
    static const char* Sign(Transaction::TransactionType type);
    static std::string Label(const Transaction& transaction);
    // The last four records of the player's list, oldest first.
    static std::vector<StatementRow> Statement(const Player& player);
};

}  // namespace game
