#pragma once

#include <cstdint>

#include "engine/audio/synth/Envelope.h"
#include "engine/audio/synth/Signal.h"

namespace engine::audio::synth {

// Filtered white noise: whooshes, hisses, taps. The filter's centre glides from `cutoff` to
// `cutoffEnd` (exponentially) over the duration.
struct NoiseBurst {
    enum class Filter { None, LowPass, BandPass, HighPass };

    double start = 0.0;
    double duration = 0.1;
    float amplitude = 0.5f;
    Envelope envelope;
    Filter filter = Filter::BandPass;
    float cutoff = 1000.0f;
    float cutoffEnd = 0.0f;  // 0: fixed
    float resonance = 1.0f;  // the filter's Q
    std::uint64_t seed = 1;

    void Render(Signal& into) const;
};

}  // namespace engine::audio::synth
