#include "game/storage/MatchJournalFile.h"

#include <limits>

#include "engine/platform/FileSystem.h"
#include "game/core/MoneyMath.h"

namespace game {

namespace {

using engine::platform::FileSystem;
using engine::platform::Result;
using engine::platform::Status;
using nlohmann::json;
using nlohmann::ordered_json;
using Kind = MatchJournal::Kind;
using LedgerRecord = MatchJournal::LedgerRecord;

struct JournalError {
    std::string reason;
};

[[noreturn]] void Fail(std::string reason) { throw JournalError{std::move(reason)}; }

ordered_json RecordJson(const LedgerRecord& r) {
    return ordered_json::array(
        {r.list, r.position, static_cast<std::int32_t>(r.type), r.value, r.player, r.playerDestiny});
}

std::int64_t Whole(const json& v, std::int64_t low, std::int64_t high, const std::string& where) {
    if (!v.is_number_integer()) Fail(where + " is not a whole number");
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(high)) Fail(where + " is out of range");
        return static_cast<std::int64_t>(u);
    }
    auto i = v.get<std::int64_t>();
    if (i < low || i > high) Fail(where + " is out of range");
    return i;
}

std::int32_t Index(const json& v, const std::string& where) {
    return static_cast<std::int32_t>(Whole(v, 0, MatchJournalFile::MAX_INDEX, where));
}

std::int64_t Money(const json& v, const std::string& where) {
    return Whole(v, -MoneyMath::MAX_MAGNITUDE, MoneyMath::MAX_MAGNITUDE, where);
}

const json& Array(const json& v, const std::string& where) {
    if (!v.is_array()) Fail(where + " is not a list");
    return v;
}

std::string Text(const json& v, const std::string& where) {
    if (!v.is_string()) Fail(where + " is not a text");
    std::string s = v.get<std::string>();
    if (s.size() > MatchJournalFile::MAX_TEXT) Fail(where + " is too long");
    return s;
}

Kind KindOf(const json& v, const std::string& where) {
    Kind kind = MatchJournal::KindFromName(Text(v, where));
    if (kind == Kind::TOTAL) Fail(where + " is not a kind of movement");
    return kind;
}

LedgerRecord ReadRecord(const json& v, const std::string& where) {
    if (!v.is_array() || v.size() != 6) Fail(where + " is not a record of six numbers");
    LedgerRecord r;
    r.list = Index(v[0], where + ", list");
    r.position = Index(v[1], where + ", position");
    r.type = static_cast<Transaction::TransactionType>(
        Whole(v[2], 0, static_cast<std::int64_t>(Transaction::TransactionType::TOTAL) - 1, where + ", type"));
    r.value = Money(v[3], where + ", value");
    r.player = Index(v[4], where + ", player");
    r.playerDestiny = Index(v[5], where + ", playerDestiny");
    return r;
}

std::vector<LedgerRecord> ReadRecords(const json& v, const std::string& where, std::size_t& budget) {
    std::vector<LedgerRecord> out;
    const json& list = Array(v, where);
    if (list.size() > budget) Fail("too many records");
    budget -= list.size();
    out.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        out.push_back(ReadRecord(list[i], where + " record " + std::to_string(i + 1)));
    return out;
}

MatchJournal::Balance ReadBalance(const json& v, const std::string& where, bool withBefore) {
    const std::size_t size = withBefore ? 3 : 2;
    if (!v.is_array() || v.size() != size) Fail(where + " is not a balance");
    MatchJournal::Balance b;
    b.player = Index(v[0], where + ", player");
    if (withBefore) b.before = Money(v[1], where + ", before");
    b.after = Money(v[size - 1], where + ", balance");
    return b;
}

MatchJournal::Entry ReadEntry(const json& v, const std::string& where, std::size_t& budget) {
    if (!v.is_object()) Fail(where + " is not an object");
    static const char* const KEYS[] = {"number",   "time",         "kind",        "player",       "otherPlayer",
                                       "amount",   "profession",   "bonusPlayed", "bonusSalary",  "bonusCatch",
                                       "givers",   "replacedList", "cardTitle",   "cardMovement", "records",
                                       "balances", "undone"};
    for (auto it = v.begin(); it != v.end(); ++it) {
        bool known = false;
        for (const char* k : KEYS) known = known || it.key() == k;
        if (!known) Fail(where + ": unknown key \"" + it.key() + "\"");
    }
    auto need = [&](const char* key) -> const json& {
        auto it = v.find(key);
        if (it == v.end()) Fail(where + ": \"" + key + "\" is missing");
        return *it;
    };
    auto has = [&](const char* key) { return v.contains(key); };
    MatchJournal::Entry e;
    e.number = Whole(need("number"), 0, std::numeric_limits<std::int64_t>::max(), where + " number");
    e.time = Text(need("time"), where + " time");
    e.kind = KindOf(need("kind"), where + " kind");
    if (has("player")) e.player = Index(v["player"], where + " player");
    if (has("otherPlayer")) e.otherPlayer = Index(v["otherPlayer"], where + " otherPlayer");
    if (has("amount")) e.amount = Money(v["amount"], where + " amount");
    if (has("profession")) e.profession = Text(v["profession"], where + " profession");
    if (has("bonusPlayed")) {
        if (!v["bonusPlayed"].is_boolean()) Fail(where + " bonusPlayed is not true or false");
        e.bonusPlayed = v["bonusPlayed"].get<bool>();
    }
    if (has("bonusSalary")) e.bonusSalary = Money(v["bonusSalary"], where + " bonusSalary");
    if (has("bonusCatch")) e.bonusCatch = Index(v["bonusCatch"], where + " bonusCatch");
    if (has("givers")) {
        const json& givers = Array(v["givers"], where + " givers");
        if (givers.size() > 64) Fail(where + " has too many givers");
        for (const json& g : givers) e.givers.push_back(Index(g, where + " giver"));
    }
    if (has("replacedList")) e.replacedList = ReadRecords(v["replacedList"], where + " replacedList", budget);
    if (has("cardTitle")) e.cardTitle = Text(v["cardTitle"], where + " cardTitle");
    if (has("cardMovement")) e.cardMovement = KindOf(v["cardMovement"], where + " cardMovement");
    e.records = ReadRecords(need("records"), where + " records", budget);
    const json& balances = Array(need("balances"), where + " balances");
    if (balances.size() > 64) Fail(where + " has too many balances");
    for (const json& b : balances) e.balances.push_back(ReadBalance(b, where + " balance", true));
    if (has("undone")) {
        if (!v["undone"].is_boolean()) Fail(where + " undone is not true or false");
        e.undone = v["undone"].get<bool>();
    }
    return e;
}

}  // namespace

std::string MatchJournalFile::Path() { return FileSystem::DataPath(FILE_NAME); }

std::string MatchJournalFile::PathBeside(const std::string& savePath) {
    auto slash = savePath.find_last_of('/');
    return slash == std::string::npos ? FILE_NAME : savePath.substr(0, slash + 1) + FILE_NAME;
}

ordered_json MatchJournalFile::EntryJson(const MatchJournal::Entry& e) {
    ordered_json j = {{"number", e.number}, {"time", e.time}, {"kind", MatchJournal::KindName(e.kind)}};
    if (e.player != 0) j["player"] = e.player;
    if (e.otherPlayer != 0) j["otherPlayer"] = e.otherPlayer;
    if (e.amount != 0) j["amount"] = e.amount;
    if (!e.profession.empty()) j["profession"] = e.profession;
    if (e.bonusPlayed) {
        j["bonusPlayed"] = true;
        j["bonusSalary"] = e.bonusSalary;
        j["bonusCatch"] = e.bonusCatch;
    }
    if (!e.givers.empty()) j["givers"] = e.givers;
    if (!e.replacedList.empty()) {
        ordered_json list = ordered_json::array();
        for (const LedgerRecord& r : e.replacedList) list.push_back(RecordJson(r));
        j["replacedList"] = std::move(list);
    }
    if (e.kind == Kind::EventCard) {
        j["cardTitle"] = e.cardTitle;
        j["cardMovement"] = MatchJournal::KindName(e.cardMovement);
    }
    ordered_json records = ordered_json::array();
    for (const LedgerRecord& r : e.records) records.push_back(RecordJson(r));
    j["records"] = std::move(records);
    ordered_json balances = ordered_json::array();
    for (const MatchJournal::Balance& b : e.balances)
        balances.push_back(ordered_json::array({b.player, b.before, b.after}));
    j["balances"] = std::move(balances);
    if (e.undone) j["undone"] = true;
    return j;
}

std::string MatchJournalFile::ToText(const MatchJournal::Contents& contents) {
    ordered_json balances = ordered_json::array();
    for (const MatchJournal::Balance& b : contents.link.balances)
        balances.push_back(ordered_json::array({b.player, b.after}));
    ordered_json entries = ordered_json::array();
    for (const MatchJournal::Entry& e : contents.entries) entries.push_back(EntryJson(e));
    ordered_json j = {{"format", FORMAT},
                      {"link", {{"lengths", contents.link.lengths}, {"balances", std::move(balances)}}},
                      {"entries", std::move(entries)}};
    return j.dump();
}

Result<MatchJournal::Contents> MatchJournalFile::FromText(const std::string& text) {
    using R = Result<MatchJournal::Contents>;
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) return R::Failure("O histórico da partida está danificado.", "not JSON");
    try {
        if (!j.is_object()) Fail("the journal is not an object");
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "format" && it.key() != "link" && it.key() != "entries")
                Fail("unknown key \"" + it.key() + "\"");
        if (!j.contains("format") || Whole(j["format"], 0, 1000, "format") != FORMAT) Fail("not format 1");
        MatchJournal::Contents contents;
        if (!j.contains("link") || !j["link"].is_object()) Fail("\"link\" is missing");
        const json& link = j["link"];
        if (!link.contains("lengths") || !link.contains("balances")) Fail("the link is not complete");
        const json& lengths = Array(link["lengths"], "link lengths");
        if (lengths.size() > 64) Fail("the link has too many lists");
        for (const json& n : lengths) contents.link.lengths.push_back(Whole(n, 0, MAX_INDEX, "link length"));
        const json& balances = Array(link["balances"], "link balances");
        if (balances.size() > 64) Fail("the link has too many balances");
        for (const json& b : balances) contents.link.balances.push_back(ReadBalance(b, "link balance", false));
        if (!j.contains("entries")) Fail("\"entries\" is missing");
        const json& entries = Array(j["entries"], "entries");
        if (entries.size() > MAX_ENTRIES) Fail("too many entries");
        std::size_t budget = MAX_RECORDS;
        contents.entries.reserve(entries.size());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            MatchJournal::Entry e = ReadEntry(entries[i], "entry " + std::to_string(i + 1), budget);
            if (!contents.entries.empty() && e.number <= contents.entries.back().number)
                Fail("entry " + std::to_string(i + 1) + " is out of order");
            contents.entries.push_back(std::move(e));
        }
        return contents;
    } catch (const JournalError& e) {
        return R::Failure("O histórico da partida está danificado.", e.reason);
    } catch (const json::exception& e) {
        return R::Failure("O histórico da partida está danificado.", e.what());
    }
}

Status MatchJournalFile::Write(const std::string& path, const MatchJournal::Contents& contents) {
    const std::string text = ToText(contents);
    std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    if (Status written = FileSystem::WriteFileAtomic(path, bytes); !written)
        return Status::Failure("Não foi possível salvar o histórico da partida.", written.Error());
    return engine::platform::Success();
}

Result<MatchJournal::Contents> MatchJournalFile::Read(const std::string& path) {
    auto bytes = FileSystem::ReadFile(path, MAX_FILE_BYTES);
    if (!bytes)
        return Result<MatchJournal::Contents>::Failure("Não foi possível ler o histórico da partida.", bytes.Error());
    const auto& b = bytes.Value();
    return FromText(std::string(b.begin(), b.end()));
}

}  // namespace game
