#pragma once

#include <cstdint>

namespace game {

// Checked arithmetic of balances and amounts. Every balance change goes through Add or Sub, which
// saturate at the 64-bit bounds instead of overflowing. Values that enter from outside (a file, the
// command line) are refused beyond MAX_MAGNITUDE, far above any real match and far below the bounds.
class MoneyMath {
public:
    static constexpr std::int64_t MAX_MAGNITUDE = 1'000'000'000'000'000;  // 10^15
    // The largest amount the keypads and the initial-value popup take: "99.999.999".
    static constexpr std::int64_t MAX_TYPED_AMOUNT = 99'999'999;

    static constexpr bool InRange(std::int64_t value) { return value >= -MAX_MAGNITUDE && value <= MAX_MAGNITUDE; }

    static constexpr std::int64_t Add(std::int64_t a, std::int64_t b) {
        std::int64_t sum = 0;
        if (!__builtin_add_overflow(a, b, &sum)) return sum;
        return b > 0 ? INT64_MAX : INT64_MIN;
    }

    static constexpr std::int64_t Sub(std::int64_t a, std::int64_t b) {
        std::int64_t difference = 0;
        if (!__builtin_sub_overflow(a, b, &difference)) return difference;
        return b < 0 ? INT64_MAX : INT64_MIN;
    }
};

}  // namespace game
