#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/platform/Result.h"

namespace engine::platform {

// The application's key-value settings: each key holds a 32-bit integer, a 32-bit float or a string.
// Kept in memory and written to a JSON file by Flush, which replaces the file atomically.
// File format: {"Key": {"int": 1}, "Other": {"float": 0.5}, "Name": {"string": "x"}}.
class Settings {
public:
    using Value = std::variant<std::int32_t, float, std::string>;

    // The store of the current data folder ("settings.json" there), read from disk on first use and
    // again whenever the data folder changes. A file that cannot be read is moved aside to
    // "settings.json.damaged-YYYYMMDD-HHMMSS" and logged, and the store starts empty. A file with entries
    // that Parse drops stays in place with a copy under that name (the next flush writes it without
    // them), and the dropped keys are logged.
    static Settings& Default();
    static inline const std::string DAMAGED_KIND = "damaged";

    enum class Type : std::uint8_t { Int, Float, String };
    // The type a key holds in the application, declared before the store is read: an entry of that key
    // with another type is dropped.
    static void ExpectType(const std::string& key, Type type);

    Settings() = default;
    explicit Settings(std::string path);

    // Reads the file. A missing file gives an empty store; a damaged one gives an empty store and a failure.
    Status Load();
    Status Flush();
    // The content from the file format's text, as Load takes it (entries of a wrong or unexpected type
    // or out of range are dropped, see Dropped); false, and an empty store, when the text is not a JSON
    // object.
    bool Parse(std::string_view text);
    // The keys of the entries the last Parse dropped, sorted.
    const std::vector<std::string>& Dropped() const { return dropped; }
    // Where Default() kept the copy of a file whose entries were dropped; empty if none.
    const std::string& KeptCopy() const { return keptCopy; }
    // The file format's text of the content, as Flush writes it.
    std::string Text() const;

    bool HasKey(const std::string& key) const;
    // The stored value, or null for a missing key.
    const Value* Find(const std::string& key) const;
    // The stored value when the key holds that type, otherwise `fallback`.
    std::int32_t GetInt(const std::string& key, std::int32_t fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;
    void SetInt(const std::string& key, std::int32_t value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);

    const std::map<std::string, Value>& Entries() const { return entries; }
    const std::string& Path() const { return path; }
    // Why Default() found the file unreadable and where it put it; empty when it read well.
    const std::string& Damage() const { return damage; }

private:
    std::string path;
    std::string damage;
    std::vector<std::string> dropped;
    std::string keptCopy;
    std::map<std::string, Value> entries;
};

}  // namespace engine::platform
