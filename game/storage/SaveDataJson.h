#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/Result.h"
#include "game/storage/SaveDataModel.h"

namespace game {

// The saved match as JSON, for the command line:
// {"players":[{"id","name","money","pinColor","pinColorDisable","pinColorEnum"}, ...],
//  "transactions":[[{"player":{...}|null,"transactionType","valuePrice","playerDestiny":{...}|null}, ...], ...],
//  "playWithCards":bool,"date":"YYYY-MM-DD"}
class SaveDataJson {
public:
    static nlohmann::ordered_json ToJson(const SaveDataModel& model);
    // Strict: every key present with its type, integers within their range, a real date; other keys refused.
    static engine::platform::Result<SaveDataModel> FromJson(const nlohmann::json& json);
};

}  // namespace game
