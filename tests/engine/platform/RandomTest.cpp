/*
 * Checks the seeded random source: repeatable sequences, bounds, spread and empty ranges. Each
 * test seeds its generator with a constant, so the draws are the same on each run and the checks
 * on spread do not fail by chance.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/platform/Random.h"

using engine::platform::Random;

namespace {

// A mixed draw, so every operation takes part in the sequence.
std::vector<double> Draws(Random& random) {
    // A double holds each drawn int and float exactly, so two sequences can be compared for
    // equality.
    std::vector<double> out;
    for (int i = 0; i < 50; ++i) {
        out.push_back(random.Range(-3.6f, 3.6f));
        out.push_back(random.Range(0, 20));
        out.push_back(random.Below(6));
    }
    return out;
}

TEST(RandomTest, TheSameSeedRepeatsTheSequenceAndAnotherSeedDoesNot) {
    Random a(42);
    Random b(7);
    std::vector<double> first = Draws(a);
    // Reseeding must discard all state from seed 7, or the sequences would differ.
    b.Seed(42);
    EXPECT_EQ(Draws(b), first);
    a.Seed(43);
    EXPECT_NE(Draws(a), first);

    Random::Main().Seed(42);
    EXPECT_EQ(Draws(Random::Main()), first);
}

TEST(RandomTest, IntegersStayBelowTheUpperBoundAndReachEveryValue) {
    struct Case {
        int min, max;
    };
    Random random(1);
    for (Case c : {Case{0, 1}, Case{0, 6}, Case{-3, 3}, Case{10, 30}}) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            int v = random.Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            seen.insert(v);
        }
        // All draws lie in the half-open range, so max - min distinct values mean that each one
        // came up: 20 for 10..30.
        EXPECT_EQ(static_cast<int>(seen.size()), c.max - c.min) << c.min << ".." << c.max;
    }
    for (int i = 0; i < 1000; ++i) {
        // The span is 4000000000, above the int maximum of 2147483647, so max - min cannot be
        // computed as an int.
        int v = random.Range(-2000000000, 2000000000);  // wider than an int
        ASSERT_GE(v, -2000000000);
        ASSERT_LT(v, 2000000000);
    }
}

TEST(RandomTest, FloatsStayInsideBothBounds) {
    struct Case {
        float min, max;
    };
    Random random(2);
    for (Case c : {Case{0.0f, 1.0f}, Case{-3.6f, 3.6f}, Case{5.0f, 5.5f}}) {
        // Starting from the opposite ends lets the first draw replace both.
        float low = c.max, high = c.min;
        for (int i = 0; i < 5000; ++i) {
            float v = random.Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LE(v, c.max);
            low = std::min(low, v);
            high = std::max(high, v);
        }
        // Spread over the whole interval, not bunched at one end.
        EXPECT_LT(low, c.min + (c.max - c.min) * 0.01f);
        EXPECT_GT(high, c.max - (c.max - c.min) * 0.01f);
    }
}

// Equal or reversed bounds are no error: the first argument comes back, and Below gives 0.
TEST(RandomTest, EmptyRangesGiveTheirLowerEnd) {
    Random random(3);
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, 2), 5);
    EXPECT_EQ(random.Below(0), 0);
    EXPECT_EQ(random.Below(-4), 0);
    EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
    EXPECT_EQ(random.Range(2.5f, 1.0f), 2.5f);
}

}  // namespace
