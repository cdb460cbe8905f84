#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/synth/Envelope.h"
#include "engine/audio/synth/Signal.h"

namespace engine::audio::synth {

// One partial of a tone: a sine at `ratio` times the tone's frequency. `fade` > 0 makes it die away
// faster than the envelope (an extra exponential fall with that time constant): bright attacks.
struct Partial {
    float ratio = 1.0f;
    float amplitude = 1.0f;
    double fade = 0.0;
};

// A pitched voice made of sine partials, with a glide from `frequency` to `frequencyEnd` over
// `glide` seconds (exponential, so it sounds even) and an optional vibrato.
struct Tone {
    double start = 0.0;
    double duration = 0.1;
    float frequency = 440.0f;
    float frequencyEnd = 0.0f;  // 0: no glide
    double glide = 0.0;         // 0: over the duration
    float amplitude = 0.5f;
    Envelope envelope;
    std::vector<Partial> partials;  // none: a plain sine
    float vibratoSemitones = 0.0f;
    float vibratoRate = 5.0f;

    void Render(Signal& into) const;
};

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
float NoteFrequency(float midiNote);

// Sine of a phase in turns (1 = a full cycle), from a table.
float SineTurns(double phase);

}  // namespace engine::audio::synth
