/*
 * Renders a pitched voice by summing sine partials into a temporary block, shaping the sum with
 * attack, decay and release, and adding the result to the target signal. Sines come from a shared
 * interpolated table, read by a 32-bit phase whose overflow is the wrap from one turn to the next.
 * A moving pitch is worked out once for the whole block before the partials read it, so they stay
 * in tune with each other.
 */
#include "engine/audio/synth/Tone.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace engine::audio::synth {

namespace {

constexpr int SINE_TABLE_SIZE = 4096;

// Built on the first call and shared afterwards. The extra last entry repeats the start of the
// cycle, so interpolation can read index + 1 without a wrap test.
const std::array<float, SINE_TABLE_SIZE + 1>& SineTable() {
    static const auto table = [] {
        std::array<float, SINE_TABLE_SIZE + 1> t{};
        for (int i = 0; i <= SINE_TABLE_SIZE; ++i)
            t[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * i / SINE_TABLE_SIZE));
        return t;
    }();
    return table;
}

constexpr int CONTROL_FRAMES = 8;
constexpr double PHASE_TURN = 4294967296.0;  // one turn in 32-bit fixed point

// Sine of a fixed-point phase: the top 12 bits pick the table entry, the rest interpolate.
inline float SinePhase(const float* table, std::uint32_t phase) {
    // Phase 0x40080000 gives index 1024, a quarter turn, and a fraction of 0.5, halfway to entry
    // 1025. Changing the table size means changing this shift, the mask and the scale together.
    std::uint32_t index = phase >> 20;
    float fraction = static_cast<float>(phase & 0xfffffu) * (1.0f / 1048576.0f);
    return table[index] + (table[index + 1] - table[index]) * fraction;
}

}  // namespace

float SineTurns(double phase) {
    const auto& table = SineTable();
    // Subtracting the floor also wraps negative phases: -0.25 becomes 0.75, position 3072.
    double position = (phase - std::floor(phase)) * SINE_TABLE_SIZE;
    auto index = static_cast<int>(position);
    // A tiny negative phase can round up to exactly 1 after the subtraction, giving position 4096.
    // Index 4095 with fraction 1 then reads the last entry and stays inside the table.
    if (index >= SINE_TABLE_SIZE) index = SINE_TABLE_SIZE - 1;
    auto fraction = static_cast<float>(position - index);
    return table[index] + (table[index + 1] - table[index]) * fraction;
}

float NoteFrequency(float midiNote) { return 440.0f * std::pow(2.0f, (midiNote - 69.0f) / 12.0f); }

void Tone::Render(Signal& into) const {
    const double rate = into.SampleRate();
    const auto first = static_cast<std::int64_t>(std::lround(start * rate));
    const auto held = static_cast<std::int64_t>(std::lround(duration * rate));
    // At least one release frame, since the release slope divides by this count.
    const auto released = std::max<std::int64_t>(1, std::lround(envelope.release * rate));
    const auto attackFrames = std::min(held, static_cast<std::int64_t>(std::lround(envelope.attack * rate)));
    const std::int64_t total = held + released;
    if (held <= 0 || frequency <= 0.0f) return;

    const double nyquist = rate * 0.5;
    const float* table = SineTable().data();
    std::vector<float> block(static_cast<std::size_t>(total), 0.0f);

    // The pitch, per frame, when it moves (at a control rate); a constant otherwise.
    const double glideFrames = std::max(1.0, (glide > 0.0 ? glide : duration) * rate);
    // The factor per frame whose product over the glide is frequencyEnd / frequency. From 440 to
    // 880 Hz in 0.1 s at 44100 Hz it is 2 to the power 1/4410.
    const double glideStep = frequencyEnd > 0.0f
                                 ? std::pow(static_cast<double>(frequencyEnd) / frequency, 1.0 / glideFrames)
                                 : 1.0;
    const double vibratoDepth = std::pow(2.0, vibratoSemitones / 12.0) - 1.0;
    // Exact comparison works here: a ratio of 1 and a vibrato of 0 semitones both give a power of
    // exactly 1.
    const bool steady = glideStep == 1.0 && vibratoDepth == 0.0;
    std::vector<float> pitch;
    if (!steady) {
        pitch.resize(block.size());
        const double glideStepControl = std::pow(glideStep, CONTROL_FRAMES);
        const auto vibratoStep = static_cast<std::uint32_t>(vibratoRate / rate * PHASE_TURN * CONTROL_FRAMES);
        double now = frequency;
        std::uint32_t vibratoPhase = 0;
        for (std::int64_t i = 0; i < total; i += CONTROL_FRAMES) {
            double f = now * (1.0 + vibratoDepth * SinePhase(table, vibratoPhase));
            vibratoPhase += vibratoStep;
            // Past the glide the pitch holds its last value, through the release too. Vibrato is
            // applied to f alone, so it does not build up in `now`.
            if (static_cast<double>(i) < glideFrames) now *= glideStepControl;
            std::fill(pitch.begin() + i, pitch.begin() + std::min(total, i + CONTROL_FRAMES), static_cast<float>(f));
        }
    }

    // Each partial in turn, then the envelope over their sum.
    static const std::vector<Partial> fundamental(1);
    for (const Partial& p : partials.empty() ? fundamental : partials) {
        float level = p.amplitude;
        // Per-frame factor that brings the level to 1/e, about 0.37, after `fade` seconds; 1
        // leaves it unchanged.
        const float fadeStep = p.fade > 0.0 ? static_cast<float>(std::exp(-1.0 / (p.fade * rate))) : 1.0f;
        std::uint32_t phase = 0;  // 32-bit fixed-point turns: wraps by itself
        if (steady) {
            const double f = static_cast<double>(frequency) * p.ratio;
            if (f >= nyquist) continue;  // left out rather than folded back
            const auto step = static_cast<std::uint32_t>(f / rate * PHASE_TURN);
            for (float& out : block) {
                out += level * SinePhase(table, phase);
                phase += step;
                level *= fadeStep;
            }
        } else {
            const double toStep = p.ratio / rate * PHASE_TURN;
            // The same Nyquist test, moved onto the tone's own pitch: at 44100 Hz a partial of
            // ratio 3 sounds while the pitch is below 7350 Hz.
            const float limit = static_cast<float>(nyquist / p.ratio);
            for (std::size_t i = 0; i < block.size(); ++i) {
                if (pitch[i] < limit) block[i] += level * SinePhase(table, phase);
                // The phase advances even while the partial is muted, so it comes back in step
                // with the others.
                phase += static_cast<std::uint32_t>(pitch[i] * toStep);
                level *= fadeStep;
            }
        }
    }

    float* out = block.data();
    const float attackSlope = attackFrames > 0 ? amplitude / static_cast<float>(attackFrames) : 0.0f;
    for (std::int64_t i = 0; i < attackFrames; ++i) out[i] *= static_cast<float>(i) * attackSlope;
    const float decayStep = envelope.decay > 0.0 ? static_cast<float>(std::exp(-1.0 / (envelope.decay * rate))) : 1.0f;
    float level = amplitude;
    for (std::int64_t i = attackFrames; i < held; ++i) {
        out[i] *= level;
        level *= decayStep;
    }
    // The release starts from the level the held part ended on, which avoids a jump. If the attack
    // fills the whole held time, that is the top of the ramp.
    const float releaseFrom = attackFrames == held ? static_cast<float>(held) * attackSlope : level;
    const float releaseSlope = releaseFrom / static_cast<float>(released);
    // From 0.4 over 4 frames the gains are 0.4, 0.3, 0.2 and 0.1; zero would fall on the frame
    // after the block.
    for (std::int64_t i = held; i < total; ++i) out[i] *= releaseFrom - static_cast<float>(i - held) * releaseSlope;
    into.AddBlock(first, block.data(), block.size());
}

}  // namespace engine::audio::synth
