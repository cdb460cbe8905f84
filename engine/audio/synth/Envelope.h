#pragma once

namespace engine::audio::synth {

// The loudness of a voice over time: a linear rise over `attack`, then an exponential fall with time
// constant `decay` (0 holds the level), until `duration`; then a linear fade to silence over `release`.
struct Envelope {
    double attack = 0.005;
    double decay = 0.0;
    double release = 0.02;
};

}  // namespace engine::audio::synth
