/*
 * Applies the starting amount in a fixed order: both range checks come before the first change,
 * then the setting, the players' balances, the ledger and finally the save.
 */
#include "game/storage/InitialMoney.h"

#include "game/core/Ledger.h"
#include "game/core/MoneyMath.h"
#include "game/core/MyUtil.h"
#include "game/core/Player.h"
#include "game/storage/ManagerStorage.h"

namespace game {

engine::platform::Status InitialMoney::Apply(std::int64_t amount) {
    using engine::platform::Status;
    if (amount < 0) return Status::Failure("O valor inicial não pode ser negativo.");
    if (!MoneyMath::InRange(amount)) return Status::Failure("O valor inicial é grande demais.");
    ManagerStorage* storage = ManagerStorage::Instance;
    if (storage) storage->SetInitialMoney(amount);
    for (const auto& player : MyUtil::players)
        if (player) player->money = amount;
    Ledger::Open(amount);
    // Checked this late so that the match in memory is set up even when it cannot be saved.
    if (!storage) return Status::Failure("Não foi possível salvar a partida.", "no storage service");
    return storage->SaveGame();
}

}  // namespace game
