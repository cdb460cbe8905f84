/*
 * Keeps the finished matches as one JSON file in the data folder and turns stories into JSON and
 * back. Writing goes from ToJson through StoryJson to an atomic file write; reading goes through
 * FromJson and ReadStory, where small helpers each check one value and throw a JsonError naming
 * the place. FromJson catches that error and returns it as a failed Result. Append loads the whole
 * list, adds to it and rewrites the whole file. SummaryFields serves both directions, so the names
 * written and the names demanded cannot drift apart.
 */
#include "game/story/MatchHistory.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"
#include "game/core/MoneyMath.h"

namespace game {

namespace {

using engine::platform::FileSystem;
using nlohmann::json;
using nlohmann::ordered_json;

// Written into the file and demanded back exactly. After a change of this number, files already
// stored fail in FromJson, and Load moves them aside and starts an empty list.
constexpr int FORMAT_VERSION = 1;

// Not derived from std::exception, so only a handler for this very type catches it. The reason
// becomes the detail of the failed Result.
struct JsonError {
    std::string reason;
};

[[noreturn]] void Fail(std::string reason) { throw JsonError{std::move(reason)}; }

// The returned reference points into `object`, which must outlive it. The type is checked first
// because find() on something that is not an object just finds nothing, and the reason would
// wrongly speak of a missing key.
const json& Key(const json& object, const char* key, const std::string& where) {
    if (!object.is_object()) Fail(where + " is not an object");
    auto it = object.find(key);
    if (it == object.end()) Fail(where + ": \"" + key + "\" is missing");
    return *it;
}

std::int64_t Whole(const json& v, const std::string& where, std::int64_t low, std::int64_t high) {
    // 5 passes, 5.0 does not: a number written with a fraction is stored as floating point.
    if (!v.is_number_integer()) Fail(where + " is not a whole number");
    // An unsigned value above the signed range would turn negative in the conversion below:
    // 18446744073709551615 would become -1 and pass wherever `low` is negative. `high` must not be
    // negative here, or its cast would become a huge bound.
    if (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(high))
        Fail(where + " is out of range");
    const auto value = v.get<std::int64_t>();
    if (value < low || value > high) Fail(where + " is out of range");
    return value;
}

// The bound is the same on both sides of zero, since balances and nets may be negative.
std::int64_t Money(const json& object, const char* key, const std::string& where) {
    return Whole(Key(object, key, where), where + "." + key, -MoneyMath::MAX_MAGNITUDE, MoneyMath::MAX_MAGNITUDE);
}

// The upper bound is what makes the narrowing cast lossless. Ids and the number of movements are
// read through this too, so a negative one is refused.
std::int32_t Count(const json& object, const char* key, const std::string& where) {
    return static_cast<std::int32_t>(
        Whole(Key(object, key, where), where + "." + key, 0, std::numeric_limits<std::int32_t>::max()));
}

std::string Text(const json& object, const char* key, const std::string& where) {
    const json& v = Key(object, key, where);
    if (!v.is_string()) Fail(where + "." + key + " is not a text");
    auto text = v.get<std::string>();
    // Counts bytes, not letters: in UTF-8 an accented letter takes two or more.
    if (text.size() > MatchHistory::MAX_NAME_BYTES) Fail(where + "." + key + " is too long");
    return text;
}

const json& List(const json& object, const char* key, const std::string& where, std::size_t most) {
    const json& v = Key(object, key, where);
    if (!v.is_array()) Fail(where + "." + key + " is not a list");
    if (v.size() > most) Fail(where + "." + key + " has more than " + std::to_string(most) + " entries");
    return v;
}

// The summary's fields, in the file's order, with their names.
template <class F>
void SummaryFields(PlayerSummary& s, F&& field) {
    // `field` must accept both 32-bit counts and 64-bit sums, so callers pass a generic lambda.
    // `highestTime` is a text and is handled by each caller on its own. A name added here is
    // demanded from stored files as well, and those without it then fail to load.
    field("salaryCount", s.salaryCount);
    field("salarySum", s.salarySum);
    field("bonusCount", s.bonusCount);
    field("bonusNet", s.bonusNet);
    field("giftsGivenCount", s.giftsGivenCount);
    field("giftsGiven", s.giftsGiven);
    field("giftsReceivedCount", s.giftsReceivedCount);
    field("giftsReceived", s.giftsReceived);
    field("paidToBank", s.paidToBank);
    field("receivedFromBank", s.receivedFromBank);
    field("transfersPaid", s.transfersPaid);
    field("transfersReceived", s.transfersReceived);
    field("eventCards", s.eventCards);
    field("eventNet", s.eventNet);
    field("resets", s.resets);
    field("corrections", s.corrections);
    field("highest", s.highest);
    field("highestStep", s.highestStep);
}

ordered_json StoryJson(const MatchStory& story) {
    ordered_json players = ordered_json::array();
    for (std::size_t i = 0; i < story.players.size(); ++i) {
        const StoryPlayer& p = story.players[i];
        ordered_json summary = ordered_json::object();
        // A copy, because SummaryFields takes a reference it could write through. The index checks
        // cover a story whose lists are shorter than `players`; MatchStory::Build makes all three
        // equally long.
        PlayerSummary s = i < story.summaries.size() ? story.summaries[i] : PlayerSummary{};
        SummaryFields(s, [&](const char* name, auto& value) { summary[name] = value; });
        summary["highestTime"] = s.highestTime;
        players.push_back({{"id", p.id},
                           {"name", p.name},
                           {"color", static_cast<std::int32_t>(p.color)},
                           {"finalBalance", p.finalBalance},
                           {"balances", i < story.balances.size() ? story.balances[i] : std::vector<std::int64_t>{}},
                           {"summary", summary}});
    }
    return {{"start", story.startTime},
            {"end", story.endTime},
            {"movements", story.movements},
            {"corrected", story.corrected},
            {"players", std::move(players)}};
}

// Rebuilds one story or throws at the first value that breaks a rule; `where` grows on the way
// down, giving reasons such as "matches[3].players[0].name is missing a text" their exact place.
MatchStory ReadStory(const json& v, const std::string& where) {
    MatchStory story;
    story.startTime = Text(v, "start", where);
    story.endTime = Text(v, "end", where);
    story.movements = Count(v, "movements", where);
    const json& corrected = Key(v, "corrected", where);
    if (!corrected.is_boolean()) Fail(where + ".corrected is not true or false");
    story.corrected = corrected.get<bool>();
    const json& players = List(v, "players", where, MatchHistory::MAX_PLAYERS);
    if (players.empty()) Fail(where + ".players is empty");
    std::size_t steps = 0;
    for (std::size_t i = 0; i < players.size(); ++i) {
        const std::string at = where + ".players[" + std::to_string(i) + "]";
        const json& p = players[i];
        StoryPlayer player;
        player.id = Count(p, "id", at);
        player.name = Text(p, "name", at);
        // Checked as a number before the cast, with TOTAL itself excluded, so the enum holds one
        // of the values below it.
        const auto color = Whole(Key(p, "color", at), at + ".color", 0,
                                 static_cast<std::int64_t>(MyUtil::ColorPinType::TOTAL) - 1);
        player.color = static_cast<MyUtil::ColorPinType>(color);
        player.finalBalance = Money(p, "finalBalance", at);
        const json& balances = List(p, "balances", at, MatchHistory::MAX_STEPS);
        if (balances.empty()) Fail(at + ".balances is empty");
        // Steps() looks at the first player's line only, and Thinned indexes everyone's line with
        // that length. Unequal lines would be read past their end.
        if (i > 0 && balances.size() != steps) Fail(at + ".balances is not as long as the first player's");
        steps = balances.size();
        std::vector<std::int64_t> line;
        line.reserve(balances.size());
        for (std::size_t k = 0; k < balances.size(); ++k)
            line.push_back(Whole(balances[k], at + ".balances[" + std::to_string(k) + "]", -MoneyMath::MAX_MAGNITUDE,
                                 MoneyMath::MAX_MAGNITUDE));
        const json& s = Key(p, "summary", at);
        PlayerSummary summary;
        // The field's own type picks the check: 32-bit fields are counts and must not be negative,
        // the 64-bit ones are read as money and may be.
        SummaryFields(summary, [&](const char* name, auto& value) {
            using T = std::remove_reference_t<decltype(value)>;
            if constexpr (std::is_same_v<T, std::int32_t>)
                value = Count(s, name, at + ".summary");
            else
                value = Money(s, name, at + ".summary");
        });
        summary.highestTime = Text(s, "highestTime", at + ".summary");
        // The three lists are matched by index, so they grow together, one entry per player.
        story.players.push_back(std::move(player));
        story.balances.push_back(std::move(line));
        story.summaries.push_back(std::move(summary));
    }
    return story;
}

}  // namespace

std::string MatchHistory::Path() { return FileSystem::DataPath(FILE_NAME); }

ordered_json MatchHistory::ToJson(const std::vector<MatchStory>& stories) {
    ordered_json list = ordered_json::array();
    for (const MatchStory& story : stories) list.push_back(StoryJson(story));
    return {{"version", FORMAT_VERSION}, {"matches", std::move(list)}};
}

engine::platform::Result<std::vector<MatchStory>> MatchHistory::FromJson(const json& json) {
    // One bad story fails the whole list; no partial list is returned.
    try {
        if (Whole(Key(json, "version", "the file"), "version", 0, 1000) != FORMAT_VERSION)
            Fail("version is not " + std::to_string(FORMAT_VERSION));
        const auto& matches = List(json, "matches", "the file", KEPT_MATCHES);
        std::vector<MatchStory> stories;
        for (std::size_t i = 0; i < matches.size(); ++i)
            stories.push_back(ReadStory(matches[i], "matches[" + std::to_string(i) + "]"));
        return stories;
    } catch (const JsonError& error) {
        return Result<std::vector<MatchStory>>::Failure("O histórico de partidas está danificado.", error.reason);
    }
}

engine::platform::Result<std::vector<MatchStory>> MatchHistory::Read(const std::string& path) {
    // No file yet is a normal state, not an error, so the first Append starts from an empty list.
    if (!FileSystem::Exists(path)) return std::vector<MatchStory>{};
    auto bytes = FileSystem::ReadFile(path, MAX_FILE_BYTES);
    if (!bytes)
        return Result<std::vector<MatchStory>>::Failure("Não foi possível ler o histórico de partidas.", bytes.Error());
    // With exceptions turned off, malformed text gives a discarded value instead of a throw, which
    // the next check turns into a failure.
    json parsed = json::parse(bytes.Value().begin(), bytes.Value().end(), nullptr, false);
    if (parsed.is_discarded())
        return Result<std::vector<MatchStory>>::Failure("O histórico de partidas está danificado.", "not JSON");
    return FromJson(parsed);
}

engine::platform::Result<std::vector<MatchStory>> MatchHistory::Load(std::string* note) {
    const std::string path = Path();
    auto read = Read(path);
    if (read) return read;
    auto moved = FileSystem::MoveAside(path, DAMAGED_KIND);
    // When the file cannot be moved, the read error is returned instead of an empty list. Append
    // then stops, so it does not overwrite a file that is still in place.
    if (!moved) return read;
    const std::string told = "matchHistory.json: " + read.Detail() + "; kept as " + moved.Value();
    engine::platform::Log::Write(told);
    if (note) *note = told;
    return std::vector<MatchStory>{};
}

MatchStory MatchHistory::Thinned(const MatchStory& story) {
    const std::size_t steps = story.Steps();
    if (steps <= MAX_STEPS) return story;
    // Copies everything and replaces only the chart, so `movements` and the summaries still
    // describe the full match.
    MatchStory thin = story;
    for (std::size_t i = 0; i < story.balances.size(); ++i) {
        std::vector<std::int64_t> line;
        line.reserve(MAX_STEPS);
        // Multiplying before dividing spreads the rounding over the line. With 2001 steps, k = 1
        // takes step 2000 / 999 = 2, k = 500 takes step 1001 and k = 999 takes exactly 2000, the
        // last. As `steps` exceeds MAX_STEPS here, no step is taken twice.
        for (std::size_t k = 0; k < MAX_STEPS; ++k)
            line.push_back(story.balances[i][k * (steps - 1) / (MAX_STEPS - 1)]);
        thin.balances[i] = std::move(line);
    }
    return thin;
}

engine::platform::Status MatchHistory::Write(const std::string& path, const std::vector<MatchStory>& stories) {
    const std::string text = ToJson(stories).dump();
    // Only a view of `text`, which therefore has to live until the write returns.
    const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
    auto written = FileSystem::WriteFileAtomic(path, {data, text.size()});
    if (!written) return Status::Failure("Não foi possível gravar o histórico de partidas.", written.Error());
    return engine::platform::Success();
}

engine::platform::Status MatchHistory::Append(const MatchStory& story) {
    auto loaded = Load();
    if (!loaded) return Status::Failure(loaded.Message(), loaded.Detail());
    std::vector<MatchStory> stories = std::move(loaded.Value());
    stories.push_back(Thinned(story));
    // The oldest stand first, so the surplus goes from the front: 50 loaded and one added make 51,
    // and one is erased. FromJson refuses more than KEPT_MATCHES, so a list left untrimmed would
    // not load again.
    if (stories.size() > KEPT_MATCHES)
        stories.erase(stories.begin(), stories.begin() + static_cast<std::ptrdiff_t>(stories.size() - KEPT_MATCHES));
    return Write(Path(), stories);
}

// Writes without loading first, so a damaged file is replaced rather than moved aside. What
// remains is a valid file with an empty list.
engine::platform::Status MatchHistory::Clear() { return Write(Path(), {}); }

}  // namespace game
