#include "game/storage/MatchJournalFile.h"

#include <array>
#include <iterator>
#include <limits>
#include <string_view>
#include <vector>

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

// Where a value sits in the file ("entry 5 records record 2, list"), worded only when a check fails: a
// link to the enclosing place, the label with its separator, and a number from 1 (0: none).
struct Where {
    const Where* parent = nullptr;
    const char* label = "";
    std::size_t number = 0;

    std::string Text() const {
        std::string text = parent ? parent->Text() : "";
        text += label;
        if (number != 0) text += " " + std::to_string(number);
        return text;
    }
};

[[noreturn]] void Fail(const Where& where, const char* problem) { Fail(where.Text() + problem); }

std::int64_t Whole(const json& v, std::int64_t low, std::int64_t high, const Where& where) {
    if (!v.is_number_integer()) Fail(where, " is not a whole number");
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(high)) Fail(where, " is out of range");
        return static_cast<std::int64_t>(u);
    }
    auto i = v.get<std::int64_t>();
    if (i < low || i > high) Fail(where, " is out of range");
    return i;
}

std::int32_t Index(const json& v, const Where& where) {
    return static_cast<std::int32_t>(Whole(v, 0, MatchJournalFile::MAX_INDEX, where));
}

std::int64_t Money(const json& v, const Where& where) {
    return Whole(v, -MoneyMath::MAX_MAGNITUDE, MoneyMath::MAX_MAGNITUDE, where);
}

const json& Array(const json& v, const Where& where) {
    if (!v.is_array()) Fail(where, " is not a list");
    return v;
}

std::string Text(const json& v, const Where& where) {
    if (!v.is_string()) Fail(where, " is not a text");
    const std::string& s = v.get_ref<const std::string&>();
    if (s.size() > MatchJournalFile::MAX_TEXT) Fail(where, " is too long");
    return s;
}

Kind KindOf(const json& v, const Where& where) {
    Kind kind = MatchJournal::KindFromName(Text(v, where));
    if (kind == Kind::TOTAL) Fail(where, " is not a kind of movement");
    return kind;
}

LedgerRecord ReadRecord(const json& v, const Where& where) {
    if (!v.is_array() || v.size() != 6) Fail(where, " is not a record of six numbers");
    LedgerRecord r;
    r.list = Index(v[0], {&where, ", list"});
    r.position = Index(v[1], {&where, ", position"});
    r.type = static_cast<Transaction::TransactionType>(
        Whole(v[2], 0, static_cast<std::int64_t>(Transaction::TransactionType::TOTAL) - 1, {&where, ", type"}));
    r.value = Money(v[3], {&where, ", value"});
    r.player = Index(v[4], {&where, ", player"});
    r.playerDestiny = Index(v[5], {&where, ", playerDestiny"});
    return r;
}

std::vector<LedgerRecord> ReadRecords(const json& v, const Where& where, std::size_t& budget) {
    std::vector<LedgerRecord> out;
    const json& list = Array(v, where);
    if (list.size() > budget) Fail("too many records");
    budget -= list.size();
    out.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) out.push_back(ReadRecord(list[i], {&where, " record", i + 1}));
    return out;
}

MatchJournal::Balance ReadBalance(const json& v, const Where& where, bool withBefore) {
    const std::size_t size = withBefore ? 3 : 2;
    if (!v.is_array() || v.size() != size) Fail(where, " is not a balance");
    MatchJournal::Balance b;
    b.player = Index(v[0], {&where, ", player"});
    if (withBefore) b.before = Money(v[1], {&where, ", before"});
    b.after = Money(v[size - 1], {&where, ", balance"});
    return b;
}

MatchJournal::Entry ReadEntry(const json& v, const Where& where, std::size_t& budget) {
    if (!v.is_object()) Fail(where, " is not an object");
    static constexpr std::string_view KEYS[] = {"number",      "time",         "kind",       "player",
                                                "otherPlayer", "amount",       "profession", "bonusPlayed",
                                                "bonusSalary", "bonusCatch",   "givers",     "replacedList",
                                                "cardTitle",   "cardMovement", "records",    "balances",
                                                "undone"};
    constexpr std::size_t KEY_COUNT = std::size(KEYS);
    // One pass over the entry's keys: each known one's value, unknown ones refused.
    std::array<const json*, KEY_COUNT> values{};
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string_view name = it.key();
        std::size_t k = 0;
        while (k < KEY_COUNT && KEYS[k] != name) ++k;
        if (k == KEY_COUNT) Fail(where.Text() + ": unknown key \"" + it.key() + "\"");
        values[k] = &it.value();
    }
    auto optional = [&](std::string_view key) -> const json* {
        std::size_t k = 0;
        while (KEYS[k] != key) ++k;
        return values[k];
    };
    auto need = [&](std::string_view key) -> const json& {
        const json* value = optional(key);
        if (!value) Fail(where.Text() + ": \"" + std::string(key) + "\" is missing");
        return *value;
    };
    MatchJournal::Entry e;
    e.number = Whole(need("number"), 0, std::numeric_limits<std::int64_t>::max(), {&where, " number"});
    e.time = Text(need("time"), {&where, " time"});
    e.kind = KindOf(need("kind"), {&where, " kind"});
    if (const json* x = optional("player")) e.player = Index(*x, {&where, " player"});
    if (const json* x = optional("otherPlayer")) e.otherPlayer = Index(*x, {&where, " otherPlayer"});
    if (const json* x = optional("amount")) e.amount = Money(*x, {&where, " amount"});
    if (const json* x = optional("profession")) e.profession = Text(*x, {&where, " profession"});
    if (const json* x = optional("bonusPlayed")) {
        if (!x->is_boolean()) Fail(where, " bonusPlayed is not true or false");
        e.bonusPlayed = x->get<bool>();
    }
    if (const json* x = optional("bonusSalary")) e.bonusSalary = Money(*x, {&where, " bonusSalary"});
    if (const json* x = optional("bonusCatch")) e.bonusCatch = Index(*x, {&where, " bonusCatch"});
    if (const json* x = optional("givers")) {
        const json& givers = Array(*x, {&where, " givers"});
        if (givers.size() > 64) Fail(where, " has too many givers");
        for (const json& g : givers) e.givers.push_back(Index(g, {&where, " giver"}));
    }
    if (const json* x = optional("replacedList")) e.replacedList = ReadRecords(*x, {&where, " replacedList"}, budget);
    if (const json* x = optional("cardTitle")) e.cardTitle = Text(*x, {&where, " cardTitle"});
    if (const json* x = optional("cardMovement")) e.cardMovement = KindOf(*x, {&where, " cardMovement"});
    e.records = ReadRecords(need("records"), {&where, " records"}, budget);
    const json& balances = Array(need("balances"), {&where, " balances"});
    if (balances.size() > 64) Fail(where, " has too many balances");
    e.balances.reserve(balances.size());
    for (const json& b : balances) e.balances.push_back(ReadBalance(b, {&where, " balance"}, true));
    if (const json* x = optional("undone")) {
        if (!x->is_boolean()) Fail(where, " undone is not true or false");
        e.undone = x->get<bool>();
    }
    return e;
}

// Reads the file in one pass: the entries are built and checked one at a time as the parser reaches them
// (ReadEntry), so that the whole list never stands as JSON values; the rest of the file ("format",
// "link", and "entries" left empty) is built as JSON values and checked after.
class JournalReader final : public nlohmann::json_sax<json> {
public:
    explicit JournalReader(MatchJournal::Contents& contents) : contents(contents) {}

    json root;
    std::size_t entryCount = 0;
    std::string problem;  // the parser's, when the text is not JSON

    bool null() override { return Value(nullptr); }
    bool boolean(bool v) override { return Value(v); }
    bool number_integer(number_integer_t v) override { return Value(v); }
    bool number_unsigned(number_unsigned_t v) override { return Value(v); }
    bool number_float(number_float_t v, const string_t&) override { return Value(v); }
    bool string(string_t& v) override { return Value(std::move(v)); }
    bool binary(binary_t& v) override { return Value(json::binary(std::move(v))); }
    bool start_object(std::size_t) override { return Open(json::object()); }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(json::array()); }
    bool end_array() override { return Close(); }
    bool key(string_t& k) override {
        pendingKey = std::move(k);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        problem = e.what();
        return false;
    }

private:
    MatchJournal::Contents& contents;
    std::vector<json*> open;  // the containers being built, outermost first
    std::string pendingKey;
    json* entries = nullptr;  // root["entries"] while it is a list being read
    json entry;               // the entry being built
    std::size_t budget = MatchJournalFile::MAX_RECORDS;

    // Where a new value goes: the slot made for it in the innermost open container.
    json* Place(json&& v) {
        if (open.empty()) {
            root = std::move(v);
            return &root;
        }
        json* parent = open.back();
        if (parent == entries) {
            entry = std::move(v);
            return &entry;
        }
        if (parent->is_object()) {
            json& slot = (*parent)[pendingKey];
            slot = std::move(v);
            return &slot;
        }
        parent->push_back(std::move(v));
        return &parent->back();
    }
    bool Value(json&& v) {
        const bool isEntry = !open.empty() && open.back() == entries;
        Place(std::move(v));
        if (isEntry) TakeEntry();
        return true;
    }
    bool Open(json&& v) {
        const bool isEntries = open.size() == 1 && open.back() == &root && root.is_object() &&
                               pendingKey == "entries" && v.is_array();
        if (isEntries && entries != nullptr) Fail("\"entries\" appears twice");
        json* placed = Place(std::move(v));
        if (isEntries) entries = placed;
        open.push_back(placed);
        return true;
    }
    bool Close() {
        open.pop_back();
        if (!open.empty() && open.back() == entries) TakeEntry();
        return true;
    }
    void TakeEntry() {
        if (++entryCount > MatchJournalFile::MAX_ENTRIES) Fail("too many entries");
        MatchJournal::Entry e = ReadEntry(entry, {nullptr, "entry", entryCount}, budget);
        if (!contents.entries.empty() && e.number <= contents.entries.back().number)
            Fail("entry " + std::to_string(entryCount) + " is out of order");
        contents.entries.push_back(std::move(e));
        entry = nullptr;
    }
};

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
    MatchJournal::Contents contents;
    try {
        JournalReader reader(contents);
        if (!json::sax_parse(text, &reader)) return R::Failure("O histórico da partida está danificado.", "not JSON");
        const json& j = reader.root;
        if (!j.is_object()) Fail("the journal is not an object");
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "format" && it.key() != "link" && it.key() != "entries")
                Fail("unknown key \"" + it.key() + "\"");
        if (!j.contains("format") || Whole(j["format"], 0, 1000, {nullptr, "format"}) != FORMAT) Fail("not format 1");
        if (!j.contains("link") || !j["link"].is_object()) Fail("\"link\" is missing");
        const json& link = j["link"];
        if (!link.contains("lengths") || !link.contains("balances")) Fail("the link is not complete");
        const json& lengths = Array(link["lengths"], {nullptr, "link lengths"});
        if (lengths.size() > 64) Fail("the link has too many lists");
        for (const json& n : lengths) contents.link.lengths.push_back(Whole(n, 0, MAX_INDEX, {nullptr, "link length"}));
        const json& balances = Array(link["balances"], {nullptr, "link balances"});
        if (balances.size() > 64) Fail("the link has too many balances");
        for (const json& b : balances)
            contents.link.balances.push_back(ReadBalance(b, {nullptr, "link balance"}, false));
        // The entries were read with the text; what is left of them is an empty list.
        if (!j.contains("entries")) Fail("\"entries\" is missing");
        Array(j["entries"], {nullptr, "entries"});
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
