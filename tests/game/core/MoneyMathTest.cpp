/*
 * Pins down 64-bit money arithmetic at its edges: sums and differences that would overflow stop at
 * the nearest bound, and a separate range check limits amounts to 10^15 either way.
 */
#include "game/core/MoneyMath.h"

#include <gtest/gtest.h>

#include <limits>

using game::MoneyMath;

namespace {

constexpr std::int64_t MAX = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t MIN = std::numeric_limits<std::int64_t>::min();

TEST(MoneyMath, AddAndSubSaturateInsteadOfOverflowing) {
    // Each row gives both results for one pair: MAX plus 10 stays at MAX, while -1 - MIN is
    // exactly MAX and needs no clamping.
    const struct {
        std::int64_t a, b, sum, difference;
    } cases[] = {
        {10000, 1500, 11500, 8500}, {-250, 1000, 750, -1250}, {MAX, 10, MAX, MAX - 10}, {MAX - 5, 5, MAX, MAX - 10},
        {MIN, -1, MIN, MIN + 1},    {MIN, 1, MIN + 1, MIN},   {0, MIN, MIN, MAX},  // 0 - MIN is beyond the bound
        {-1, MIN, MIN, MAX},        {-2, MIN, MIN, MAX - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + ", " + std::to_string(c.b));
        EXPECT_EQ(MoneyMath::Add(c.a, c.b), c.sum);
        EXPECT_EQ(MoneyMath::Sub(c.a, c.b), c.difference);
    }
}

TEST(MoneyMath, TheBoundOfWhatEntersIsTenToTheFifteenth) {
    EXPECT_TRUE(MoneyMath::InRange(0));
    EXPECT_TRUE(MoneyMath::InRange(1'000'000'000'000'000));
    EXPECT_TRUE(MoneyMath::InRange(-1'000'000'000'000'000));
    // One past the bound on either side, to show that the bound itself still counts as in range.
    EXPECT_FALSE(MoneyMath::InRange(1'000'000'000'000'001));
    EXPECT_FALSE(MoneyMath::InRange(-1'000'000'000'000'001));
    EXPECT_FALSE(MoneyMath::InRange(MAX));
    EXPECT_FALSE(MoneyMath::InRange(MIN));
    EXPECT_TRUE(MoneyMath::InRange(MoneyMath::MAX_TYPED_AMOUNT));
}

}  // namespace
