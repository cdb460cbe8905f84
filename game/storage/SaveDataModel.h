#pragma once

#include <vector>

#include "engine/platform/LocalDate.h"
#include "game/storage/PlayerModel.h"
#include "game/storage/TransactionModel.h"

namespace game {

// The root record of the saved match: the roster, the ledger (one list per player id, list 0 of
// nobody), the identification mode and the date of the save.
struct SaveDataModel {
    std::vector<PlayerModel> players;
    std::vector<std::vector<TransactionModel>> transactions;
    bool playWithCards = false;
    engine::platform::LocalDate date;

    friend bool operator==(const SaveDataModel&, const SaveDataModel&) = default;
};

}  // namespace game
