// Fuzz target of the saved-match reader: the MS-NRBF record reader with every class allowed, then the
// saved-match reader, the playability check and the conversion into the match as a resume makes it.
// A file that reads must write and read back to the same match, and what reaches the match must keep
// the rules the game relies on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/serial/NrbfReader.h"
#include "game/core/MoneyMath.h"
#include "game/storage/ManagerStorage.h"
#include "game/storage/SaveDataFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    static const engine::serial::NrbfReader anyClass([](std::string_view, bool) { return true; });
    (void)anyClass.Read(bytes);

    auto model = game::SaveDataFormat::Read(bytes);
    if (!model) return 0;
    auto again = game::SaveDataFormat::Read(game::SaveDataFormat::Write(model.Value()));
    if (!again || !(again.Value() == model.Value())) std::abort();
    if (!game::ManagerStorage::PlayableProblem(model.Value()).empty()) return 0;

    auto players = game::ManagerStorage::CastToListPlayer(model.Value().players);
    auto ledger = game::ManagerStorage::CastToTransaction(model.Value().transactions);
    if (players.empty() || ledger.size() != players.size() + 1 || !ledger[0].empty()) std::abort();
    for (const auto& player : players)
        if (!player || player->id < 1 || static_cast<std::size_t>(player->id) > players.size() ||
            !game::MoneyMath::InRange(player->money))
            std::abort();
    // A record's own snapshot may be missing or another player's: the list it sits in is its player.
    for (std::size_t k = 1; k < ledger.size(); ++k)
        for (const auto& record : ledger[k]) {
            auto type = static_cast<int>(record.transactionType);
            if (type < 0 || type >= static_cast<int>(game::Transaction::TransactionType::TOTAL) ||
                !game::MoneyMath::InRange(record.valuePrice))
                std::abort();
            for (const auto* snapshot : {&record.player, &record.playerDestiny})
                if (*snapshot && !game::MoneyMath::InRange((*snapshot)->money)) std::abort();
        }
    return 0;
}
