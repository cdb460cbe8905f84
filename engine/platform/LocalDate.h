#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine::platform {

// A calendar date in the device's local time.
struct LocalDate {
    int year = 1;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31

    static LocalDate Today();

    // "dd/MM/yyyy", the short date of the pt-BR culture.
    std::string ToShortString() const;
    // "yyyy-MM-dd".
    std::string ToIsoString() const;
    // Parses "yyyy-MM-dd" (a real date of years 1 to 9999).
    static std::optional<LocalDate> FromIsoString(std::string_view text);

    // The .NET DateTime of this date at midnight with the Local kind, as the 64 bits a serialized
    // DateTime holds: ticks of 100 ns since 0001-01-01 in the low 62 bits, kind 2 in the top two.
    std::uint64_t ToDateTimeLocalMidnight() const;
    // The date part of a serialized DateTime (any kind); none when its ticks are out of range.
    static std::optional<LocalDate> FromDateTime(std::uint64_t raw);

    static bool IsValid(int year, int month, int day);

    friend bool operator==(const LocalDate&, const LocalDate&) = default;
};

}  // namespace engine::platform
