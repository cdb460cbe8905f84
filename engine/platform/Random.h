#pragma once

#include <cstdint>

namespace engine::platform {

// The game's random numbers: a small PCG32 generator, so a seed gives the same sequence on every
// platform and standard library. The host seeds Main() from `--seed N`; otherwise it starts from
// the clock.
class Random {
public:
    static Random& Main();

    Random();
    explicit Random(std::uint64_t seed) { Seed(seed); }

    void Seed(std::uint64_t seed);

    // Uniform float in [min, max], both ends included; min when max <= min.
    float Range(float min, float max);
    // Uniform integer in [min, max), max excluded; min when max <= min.
    int Range(int min, int max);
    // Uniform integer in [0, upper); 0 when upper <= 0.
    int Below(int upper);

    // The next raw 32 random bits.
    std::uint32_t NextBits();

private:
    std::uint64_t state = 0;
    std::uint64_t increment = 1;
};

}  // namespace engine::platform
