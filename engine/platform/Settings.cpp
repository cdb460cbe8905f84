/*
 * Keeps named int, float and string settings in memory and stores them as a JSON object that wraps
 * each value with its type, as in {"volume": {"float": 0.7}}. Default() holds the shared store,
 * loading it on first use and again when the data folder changes; a file it cannot use in full is
 * first put aside under another name where possible. Setters and DeleteKey change memory alone, so
 * nothing reaches the disk until Flush. Expected types are shared by all stores and consulted
 * during parsing, so ExpectType has to run before the load it should affect.
 */
#include "engine/platform/Settings.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/platform/FileSystem.h"
#include "engine/platform/Log.h"
#include "engine/platform/NumberText.h"

namespace engine::platform {

namespace {

constexpr std::size_t MAX_SETTINGS_BYTES = 1 << 20;

// The double of a float's shortest decimal text, so that 0.7f is written "0.7" and reads back as 0.7f.
double ShortestDouble(float v) {
    // JSON has no NaN or infinity: the library would write null, which Parse drops as an entry
    // without a number.
    if (!std::isfinite(v)) return 0.0;
    return NumberText::ShortestDouble(v);
}

// A static inside the function is built on first use, so ExpectType works even during the static
// initialization of another source file.
std::map<std::string, Settings::Type>& ExpectedTypes() {
    static std::map<std::string, Settings::Type> types;
    return types;
}

// Whether a parsed entry may be kept under `key`.
bool Expected(const std::string& key, Settings::Type type) {
    // A key without a registered type is accepted with whichever type it has.
    auto it = ExpectedTypes().find(key);
    return it == ExpectedTypes().end() || it->second == type;
}

std::string Joined(const std::vector<std::string>& keys) {
    std::string text;
    for (const std::string& key : keys) text += (text.empty() ? "" : ", ") + key;
    return text;
}

}  // namespace

void Settings::ExpectType(const std::string& key, Type type) { ExpectedTypes()[key] = type; }

Settings& Settings::Default() {
    static Settings store;
    std::string wanted = FileSystem::DataPath("settings.json");
    // The same object is refilled for a new path, so references returned earlier stay valid but
    // show the new folder's settings. Changes not flushed before the switch are lost.
    if (store.path != wanted) {
        store = Settings(wanted);
        if (Status loaded = store.Load(); !loaded) {
            // The defaults will replace it at the next flush: the damaged file is kept aside first.
            const std::string& reason = loaded.Error();
            if (Result<std::string> moved = FileSystem::MoveAside(wanted, DAMAGED_KIND))
                store.damage = reason + "; kept aside as \"" + moved.Value() + "\"";
            else
                store.damage = reason + "; could not keep it aside: " + moved.Error();
            Log::Write("settings unreadable, the defaults apply: " + store.damage);
        } else if (!store.dropped.empty()) {
            std::string line = "settings: entries of a wrong type or out of range dropped (" + Joined(store.dropped) +
                               "); ";
            // The valid entries stay in use and the file stays in place, but the next flush writes
            // it without the dropped ones, so its present content is copied now.
            auto bytes = FileSystem::ReadFile(wanted, MAX_SETTINGS_BYTES);
            Result<std::string> copied = bytes ? FileSystem::CopyAside(wanted, DAMAGED_KIND, bytes.Value())
                                               : bytes.As<std::string>();
            if (copied) store.keptCopy = copied.Value();
            Log::Write(line + (copied ? "the file is kept as \"" + copied.Value() + "\""
                                      : "could not keep a copy: " + copied.Error()));
        }
    }
    return store;
}

Settings::Settings(std::string path) : path(std::move(path)) {}

Status Settings::Load() {
    entries.clear();
    // A missing file is a normal first start: success with no entries, so getters return their
    // fallbacks.
    if (!FileSystem::Exists(path)) return Success();
    auto bytes = FileSystem::ReadFile(path, MAX_SETTINGS_BYTES);
    if (!bytes) return bytes.As<Done>();
    if (!Parse({reinterpret_cast<const char*>(bytes.Value().data()), bytes.Value().size()}))
        return Status::Failure("\"" + path + "\" is not a JSON object");
    return Success();
}

bool Settings::Parse(std::string_view text) {
    entries.clear();
    dropped.clear();
    if (text.size() > MAX_SETTINGS_BYTES) return false;
    // The last argument turns exceptions off; a syntax error yields a discarded value instead.
    nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return false;
    for (auto& [key, item] : doc.items()) {
        std::optional<Value> value;
        if (item.is_object() && item.size() == 1) {
            auto only = item.begin();
            const std::string& type = only.key();
            const nlohmann::json& v = only.value();
            // Unsigned numbers are compared as 64-bit unsigned: 18446744073709551615 read as
            // signed would become -1 and pass the range test.
            if (type == "int" && v.is_number_integer() &&
                (v.is_number_unsigned() ? v.get<std::uint64_t>() <= INT32_MAX
                                        : v.get<std::int64_t>() >= INT32_MIN && v.get<std::int64_t>() <= INT32_MAX)) {
                if (Expected(key, Type::Int)) value = v.get<std::int32_t>();
            } else if (type == "float" && v.is_number() && std::isfinite(v.get<double>()) &&
                       std::fabs(v.get<double>()) <= 3.4e38) {
                // The limit lies just below the largest float, so the narrowing cast cannot
                // overflow. A whole number such as 1 is accepted too.
                if (Expected(key, Type::Float)) value = static_cast<float>(v.get<double>());
            } else if (type == "string" && v.is_string()) {
                if (Expected(key, Type::String)) value = v.get<std::string>();
            }
        }
        // A bad entry costs only itself; its key is recorded and parsing still succeeds.
        if (value)
            entries[key] = std::move(*value);
        else
            dropped.push_back(key);
    }
    return true;
}

std::string Settings::Text() const {
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [key, value] : entries) {
        if (auto* i = std::get_if<std::int32_t>(&value))
            doc[key] = {{"int", *i}};
        else if (auto* f = std::get_if<float>(&value))
            doc[key] = {{"float", ShortestDouble(*f)}};
        else
            doc[key] = {{"string", std::get<std::string>(value)}};
    }
    // Invalid UTF-8 in a string is written as the replacement character; the default handler would
    // throw.
    return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

Status Settings::Flush() {
    std::string text = Text();
    return FileSystem::WriteFileAtomic(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

bool Settings::HasKey(const std::string& key) const { return entries.count(key) != 0; }

// Null when the key is absent. The pointer refers to the stored value itself, so don't keep it
// past a DeleteKey or a reload.
const Settings::Value* Settings::Find(const std::string& key) const {
    auto it = entries.find(key);
    return it == entries.end() ? nullptr : &it->second;
}

std::int32_t Settings::GetInt(const std::string& key, std::int32_t fallback) const {
    auto it = entries.find(key);
    if (it == entries.end()) return fallback;
    auto* v = std::get_if<std::int32_t>(&it->second);
    return v ? *v : fallback;
}

float Settings::GetFloat(const std::string& key, float fallback) const {
    auto it = entries.find(key);
    if (it == entries.end()) return fallback;
    auto* v = std::get_if<float>(&it->second);
    return v ? *v : fallback;
}

std::string Settings::GetString(const std::string& key, const std::string& fallback) const {
    auto it = entries.find(key);
    if (it == entries.end()) return fallback;
    auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : fallback;
}

// Setting replaces the old value together with its type. Expected types are not checked here, so a
// mismatched value works until the next load drops it.
void Settings::SetInt(const std::string& key, std::int32_t value) { entries[key] = value; }
void Settings::SetFloat(const std::string& key, float value) { entries[key] = value; }
void Settings::SetString(const std::string& key, const std::string& value) { entries[key] = value; }
void Settings::DeleteKey(const std::string& key) { entries.erase(key); }

}  // namespace engine::platform
