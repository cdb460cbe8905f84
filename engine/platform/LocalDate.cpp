/*
 * Converts calendar dates to and from text and the 64-bit .NET DateTime form. The DateTime
 * conversions pass through a day count in which 0001-01-01 is day 0, with DaysFromCivil and
 * CivilFromDays as inverses of each other. Text and raw values are range-checked on the way in,
 * while the output methods expect a valid date.
 */
#include "engine/platform/LocalDate.h"

#include <charconv>
#include <cstdio>
#include <ctime>

namespace engine::platform {

namespace {

constexpr std::int64_t TICKS_PER_DAY = 864000000000LL;
constexpr std::uint64_t TICKS_MASK = (std::uint64_t{1} << 62) - 1;
constexpr std::uint64_t KIND_LOCAL = std::uint64_t{2} << 62;
constexpr std::uint64_t MAX_TICKS = 3155378975999999999ULL;  // 9999-12-31 23:59:59.9999999

// Days since 0001-01-01 of the proleptic Gregorian calendar (the calendar of .NET's DateTime).
std::int64_t DaysFromCivil(int y, int m, int d) {
    // January and February count as months of the previous year, which puts the leap day at the
    // end of the year.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // Day of a year that starts on 1 March: 1 March gives 0, 1 April gives 155 / 5 = 31, and 1
    // January gives 1532 / 5 = 306.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 306;  // 0000-03-01 based, shifted so that 0001-01-01 is day 0
}

LocalDate CivilFromDays(std::int64_t z) {
    z += 306;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365. Day 1460, the leap day that closes the
    // fourth year, gives 1459 / 365 = 3; a plain division would give 4.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // Month 0 is March here, so 9 is December, while 10 and 11 are January and February of the
    // next civil year.
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int y = static_cast<int>(yoe + era * 400 + (m <= 2));
    return {y, m, d};
}

}  // namespace

bool LocalDate::IsValid(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    static constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= DAYS[month - 1] + (month == 2 && leap ? 1 : 0);
}

LocalDate LocalDate::Today() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

std::string LocalDate::ToShortString() const {
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", day, month, year);
    return text;
}

std::string LocalDate::ToIsoString() const {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

std::optional<LocalDate> LocalDate::FromIsoString(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    int parts[3];
    const std::string_view fields[3] = {text.substr(0, 4), text.substr(5, 2), text.substr(8, 2)};
    for (int i = 0; i < 3; ++i) {
        // from_chars would accept a minus sign, so each character is tested first; after that the
        // parse cannot fail and the part is always set.
        for (char c : fields[i])
            if (c < '0' || c > '9') return std::nullopt;
        std::from_chars(fields[i].data(), fields[i].data() + fields[i].size(), parts[i]);
    }
    if (!IsValid(parts[0], parts[1], parts[2])) return std::nullopt;
    return LocalDate{parts[0], parts[1], parts[2]};
}

std::uint64_t LocalDate::ToDateTimeLocalMidnight() const {
    auto ticks = static_cast<std::uint64_t>(DaysFromCivil(year, month, day) * TICKS_PER_DAY);
    // Ticks up to the year 9999 stay below 2^62, so they never touch the kind bits.
    return ticks | KIND_LOCAL;
}

std::optional<LocalDate> LocalDate::FromDateTime(std::uint64_t raw) {
    std::uint64_t ticks = raw & TICKS_MASK;
    if (ticks > MAX_TICKS) return std::nullopt;
    // The whole division drops the time of day: 1.5 days of ticks gives day 1, which is
    // 0001-01-02.
    return CivilFromDays(static_cast<std::int64_t>(ticks / TICKS_PER_DAY));
}

}  // namespace engine::platform
