/*
 * Produces repeatable pseudo-random numbers from one 64-bit state that NextBits advances a step
 * per call. The float Range and Below take their bits from NextBits, and the integer Range goes
 * through Below unless its span is too wide for an int. Since some draws are rejected and
 * repeated, a seed gives the same results only when the same calls follow in the same order.
 */
#include "engine/platform/Random.h"

#include <chrono>

namespace engine::platform {

namespace {

constexpr std::uint64_t PCG_MULTIPLIER = 6364136223846793005ULL;
constexpr std::uint64_t PCG_STREAM = 1442695040888963407ULL;

}  // namespace

Random& Random::Main() {
    static Random random;
    return random;
}

Random::Random() {
    auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    Seed(static_cast<std::uint64_t>(ticks));
}

void Random::Seed(std::uint64_t seed) {
    state = 0;
    // The step needs an odd increment to run through all 2^64 states before repeating.
    increment = PCG_STREAM | 1u;
    NextBits();
    state += seed;
    // NextBits builds its output from the state before the step, so without this second step
    // nearby seeds would begin with almost the same number.
    NextBits();
}

std::uint32_t Random::NextBits() {
    std::uint64_t old = state;
    state = old * PCG_MULTIPLIER + increment;
    auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rotation = static_cast<std::uint32_t>(old >> 59u);
    // The mask turns a left shift of 32, undefined for 32 bits, into 0 when the rotation is 0.
    return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

float Random::Range(float min, float max) {
    if (!(max > min)) return min;
    // 24 bits fill a float's mantissa; dividing by 2^24 - 1 reaches both ends.
    constexpr float STEPS = 16777215.0f;
    float unit = static_cast<float>(NextBits() >> 8) / STEPS;
    float value = min + (max - min) * unit;
    return value > max ? max : value;
}

int Random::Below(int upper) {
    if (upper <= 0) return 0;
    // Lemire's multiply-and-reject: unbiased for every bound.
    auto bound = static_cast<std::uint32_t>(upper);
    std::uint64_t product = static_cast<std::uint64_t>(NextBits()) * bound;
    auto low = static_cast<std::uint32_t>(product);
    if (low < bound) {
        // This is 2^32 mod bound: for 6 it is 4, so low parts 0 to 3 are redrawn.
        std::uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            product = static_cast<std::uint64_t>(NextBits()) * bound;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(product >> 32);
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    auto span = static_cast<std::int64_t>(max) - min;
    if (span > 0x7fffffff) {  // wider than an int: draw 32 bits until one falls inside
        for (;;) {
            std::int64_t candidate = static_cast<std::int64_t>(min) + NextBits();
            if (candidate < max) return static_cast<int>(candidate);
        }
    }
    return min + Below(static_cast<int>(span));
}

}  // namespace engine::platform
