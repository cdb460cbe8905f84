#pragma once

#include <cstdint>

#include "engine/audio/synth/Signal.h"

namespace engine::audio::synth {

// A plucked string (Karplus-Strong): a burst of noise circulating in a delay line one period long,
// softened a little on every trip. `ring` is the time constant of its fall; `brightness` (0..1)
// how much of the pick's noise stays in the first moment.
struct Pluck {
    double start = 0.0;
    double duration = 0.4;
    double release = 0.03;
    float frequency = 220.0f;
    float amplitude = 0.5f;
    double ring = 0.5;
    float brightness = 0.5f;
    std::uint64_t seed = 1;

    void Render(Signal& into) const;
};

}  // namespace engine::audio::synth
