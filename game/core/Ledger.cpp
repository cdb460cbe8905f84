/*
 * Keeps the transaction lists in MyUtil::transactions and words their records. A list is found by
 * player id, so ids must stay within 0 to N for a roster of N; at() throws std::out_of_range
 * otherwise. Open must run before the appending methods, since it sizes the lists. MatchJournal
 * works out what happened from the growth of these lists, so new records go in at the end.
 * ResetLife is the one method here that changes a player's money.
 */
#include "game/core/Ledger.h"

#include <stdexcept>

#include "game/core/MatchJournal.h"
#include "game/core/MyUtil.h"

namespace game {

namespace {

// Being noreturn lets Sign and Label end their switches here without a value to return.
[[noreturn]] void NoSuchType() {
    throw std::runtime_error("!!! ERRO !!! PopupBalance - Tipo de transação inexistente");
}

}  // namespace

void Ledger::Open(std::int64_t initialMoney) {
    MyUtil::transactions.assign(MyUtil::players.size() + 1, {});
    for (const auto& player : MyUtil::players) Append(player, Transaction::TransactionType::InitialMoney, initialMoney);
    // Must come last: the journal's first entry copies the records just appended and the players'
    // money as it stands, which Open itself does not set.
    MatchJournal::Begin();
}

void Ledger::Append(const std::shared_ptr<Player>& player, Transaction::TransactionType type, std::int64_t value,
                    const std::shared_ptr<Player>& playerDestiny) {
    MyUtil::transactions.at(static_cast<std::size_t>(player->id)).push_back({player, type, value, playerDestiny});
}

void Ledger::RecordTransfer(const std::shared_ptr<Player>& payer, const std::shared_ptr<Player>& receiver,
                            std::int64_t value) {
    Append(payer, Transaction::TransactionType::PayPlayer, value, receiver);
    Append(receiver, Transaction::TransactionType::ReceivePlayer, value, payer);
}

void Ledger::RecordGifts(const std::shared_ptr<Player>& receiver, std::int64_t perGiver) {
    // With four players and perGiver 100 the receiver gets one record of 300 and the other three
    // get 100 each. The receiver is matched by pointer, so it must be the roster's own object.
    auto givers = static_cast<std::int64_t>(MyUtil::players.size()) - 1;
    for (const auto& player : MyUtil::players) {
        if (player == receiver)
            Append(player, Transaction::TransactionType::ReceiveGift, perGiver * givers);
        else
            Append(player, Transaction::TransactionType::PayGift, perGiver);
    }
}

void Ledger::ResetLife(const std::shared_ptr<Player>& player, std::int64_t initialMoney) {
    player->money = initialMoney;
    auto& list = MyUtil::transactions.at(static_cast<std::size_t>(player->id));
    // The old records are lost here; an undo needs a copy taken beforehand, which goes to
    // MatchJournal::RecordResetLife.
    list = {};
    list.push_back({player, Transaction::TransactionType::InitialMoney, initialMoney, nullptr});
}

std::string Ledger::BalanceText(const Player& player) { return "$ " + MyUtil::FormatTextMoney(player.money); }

const char* Ledger::Sign(Transaction::TransactionType type) {
    using T = Transaction::TransactionType;
    switch (type) {
        case T::InitialMoney:
        case T::ReceiveBank:
        case T::ReceivePlayer:
        case T::ReceiveGift:
        case T::ReceiveSalary: return "+";
        case T::PayBank:
        case T::PayPlayer:
        case T::PayGift: return "-";
        default: NoSuchType();
    }
}

std::string Ledger::Label(const Transaction& transaction) {
    using T = Transaction::TransactionType;
    std::string destiny = transaction.playerDestiny ? transaction.playerDestiny->name : "";
    switch (transaction.transactionType) {
        case T::InitialMoney: return "Saldo inicial:";
        case T::PayBank: return "Pagamento para Banco:";
        case T::ReceiveBank: return "Depósito do Banco:";
        case T::PayPlayer: return "Pagamento para " + destiny;
        case T::ReceivePlayer: return "Depósito de " + destiny;
        case T::PayGift: return "Pagamento de presente:";
        case T::ReceiveGift: return "Depósito de presentes:";
        case T::ReceiveSalary: return "Depósito do salário:";
        default: NoSuchType();
    }
}

std::vector<Ledger::StatementRow> Ledger::Statement(const Player& player) {
    const auto& list = MyUtil::transactions.at(static_cast<std::size_t>(player.id));
    std::size_t count = list.size();
    // With 7 records first is 3, giving indexes 3 to 6. Short lists start at 0, because count - 4
    // is unsigned and would wrap below 4.
    std::size_t first = count < 5 ? 0 : count - 4;
    std::vector<StatementRow> rows;
    for (std::size_t i = 0; i < 4 && first + i < count; ++i) {
        const Transaction& t = list[first + i];
        rows.push_back({Label(t), Sign(t.transactionType) + MyUtil::FormatTextMoney(t.valuePrice)});
    }
    return rows;
}

}  // namespace game
