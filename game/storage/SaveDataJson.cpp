/*
 * Converts a match between its model and JSON. ToJson nests the players and ledger lists through
 * the small writers, while FromJson walks the document in the same shape and fills a new model
 * field by field. The readers share one way out: the first problem throws a JsonError, which
 * FromJson catches and returns as a failed Result. A `where` text is handed down so that the
 * reason names the place. Shape and integer widths are checked here, but not whether ids, colours
 * and ledger lists fit together.
 */
#include "game/storage/SaveDataJson.h"

#include <cstdint>
#include <limits>

namespace game {

namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Private to this file, so the catch in FromJson takes just the refusals raised by Fail;
// exceptions of other types pass through it.
struct JsonError {
    std::string reason;
};

[[noreturn]] void Fail(std::string reason) { throw JsonError{std::move(reason)}; }

ordered_json Player(const PlayerModel& p) {
    return {{"id", p.id},
            {"name", p.name},
            {"money", p.money},
            {"pinColor", p.pinColor},
            {"pinColorDisable", p.pinColorDisable},
            {"pinColorEnum", p.pinColorEnum}};
}

// An absent player is written as an explicit null, because FromJson requires the key to be
// present.
ordered_json Counterpart(const std::optional<PlayerModel>& p) { return p ? Player(*p) : ordered_json(nullptr); }

// Returns a reference into `object`, so the result lives no longer than the document being read.
const json& Key(const json& object, const char* key, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end()) Fail(where + ": \"" + key + "\" is missing");
    return *it;
}

// Run before the fields of an object are read: it also refuses anything that is not an object.
// Missing keys are left for Key to find.
void OnlyKeys(const json& object, std::initializer_list<const char*> keys, const std::string& where) {
    if (!object.is_object()) Fail(where + " is not an object");
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (const char* k : keys) known = known || it.key() == k;
        if (!known) Fail(where + ": unknown key \"" + it.key() + "\"");
    }
}

template <class T>
T Integer(const json& object, const char* key, const std::string& where) {
    const json& v = Key(object, key, where);
    if (!v.is_number_integer()) Fail(where + ": \"" + key + "\" is not an integer");
    // Unsigned values are compared as such first. Read as int64, 9223372036854775808 would turn
    // negative and pass the range test of a 64-bit field. For an int32 field, 3000000000 exceeds
    // 2147483647 and is refused.
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
            Fail(where + ": \"" + key + "\" is out of range");
        return static_cast<T>(u);
    }
    auto i = v.get<std::int64_t>();
    if (i < std::numeric_limits<T>::min() || i > std::numeric_limits<T>::max())
        Fail(where + ": \"" + key + "\" is out of range");
    return static_cast<T>(i);
}

std::string String(const json& object, const char* key, const std::string& where) {
    const json& v = Key(object, key, where);
    if (!v.is_string()) Fail(where + ": \"" + key + "\" is not a string");
    return v.get<std::string>();
}

// Null gives an empty optional only if `nullable`; otherwise it reaches OnlyKeys and is refused as
// not an object. With `nullable` false the result therefore holds a player, and FromJson can
// dereference it directly.
std::optional<PlayerModel> ReadPlayer(const json& v, const std::string& where, bool nullable) {
    if (v.is_null() && nullable) return std::nullopt;
    OnlyKeys(v, {"id", "name", "money", "pinColor", "pinColorDisable", "pinColorEnum"}, where);
    PlayerModel p;
    p.id = Integer<std::int32_t>(v, "id", where);
    p.name = String(v, "name", where);
    p.money = Integer<std::int64_t>(v, "money", where);
    p.pinColor = String(v, "pinColor", where);
    p.pinColorDisable = String(v, "pinColorDisable", where);
    p.pinColorEnum = Integer<std::int32_t>(v, "pinColorEnum", where);
    return p;
}

}  // namespace

ordered_json SaveDataJson::ToJson(const SaveDataModel& model) {
    ordered_json players = ordered_json::array();
    for (const auto& p : model.players) players.push_back(Player(p));
    ordered_json lists = ordered_json::array();
    for (const auto& list : model.transactions) {
        ordered_json records = ordered_json::array();
        for (const auto& t : list)
            records.push_back({{"player", Counterpart(t.player)},
                               {"transactionType", t.transactionType},
                               {"valuePrice", t.valuePrice},
                               {"playerDestiny", Counterpart(t.playerDestiny)}});
        lists.push_back(std::move(records));
    }
    return {{"players", std::move(players)},
            {"transactions", std::move(lists)},
            {"playWithCards", model.playWithCards},
            {"date", model.date.ToIsoString()}};
}

engine::platform::Result<SaveDataModel> SaveDataJson::FromJson(const json& j) {
    try {
        OnlyKeys(j, {"players", "transactions", "playWithCards", "date"}, "the match");
        SaveDataModel model;
        const json& players = Key(j, "players", "the match");
        if (!players.is_array()) Fail("\"players\" is not a list");
        for (std::size_t i = 0; i < players.size(); ++i)
            model.players.push_back(*ReadPlayer(players[i], "player " + std::to_string(i + 1), false));
        const json& lists = Key(j, "transactions", "the match");
        if (!lists.is_array()) Fail("\"transactions\" is not a list");
        // Lists are numbered from 0 in messages because their index is a player id; players and
        // records are counted from 1.
        for (std::size_t k = 0; k < lists.size(); ++k) {
            if (!lists[k].is_array()) Fail("ledger list " + std::to_string(k) + " is not a list");
            // The reference stays valid while the records are added, since the outer vector does
            // not grow until the next list.
            auto& out = model.transactions.emplace_back();
            for (std::size_t i = 0; i < lists[k].size(); ++i) {
                const json& r = lists[k][i];
                std::string where = "record " + std::to_string(i + 1) + " of ledger list " + std::to_string(k);
                OnlyKeys(r, {"player", "transactionType", "valuePrice", "playerDestiny"}, where);
                TransactionModel t;
                t.player = ReadPlayer(Key(r, "player", where), where + ", player", true);
                t.transactionType = Integer<std::int32_t>(r, "transactionType", where);
                t.valuePrice = Integer<std::int64_t>(r, "valuePrice", where);
                t.playerDestiny = ReadPlayer(Key(r, "playerDestiny", where), where + ", playerDestiny", true);
                out.push_back(std::move(t));
            }
        }
        const json& cards = Key(j, "playWithCards", "the match");
        if (!cards.is_boolean()) Fail("\"playWithCards\" is not true or false");
        model.playWithCards = cards.get<bool>();
        auto date = engine::platform::LocalDate::FromIsoString(String(j, "date", "the match"));
        if (!date) Fail("\"date\" is not a date YYYY-MM-DD");
        model.date = *date;
        return model;
    } catch (const JsonError& e) {
        return engine::platform::Result<SaveDataModel>::Failure(e.reason);
    }
}

}  // namespace game
