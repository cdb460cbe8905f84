#include "engine/audio/synth/Tone.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace engine::audio::synth {

namespace {

constexpr int SINE_TABLE_SIZE = 4096;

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
    std::uint32_t index = phase >> 20;
    float fraction = static_cast<float>(phase & 0xfffffu) * (1.0f / 1048576.0f);
    return table[index] + (table[index + 1] - table[index]) * fraction;
}

}  // namespace

float SineTurns(double phase) {
    const auto& table = SineTable();
    double position = (phase - std::floor(phase)) * SINE_TABLE_SIZE;
    auto index = static_cast<int>(position);
    if (index >= SINE_TABLE_SIZE) index = SINE_TABLE_SIZE - 1;
    auto fraction = static_cast<float>(position - index);
    return table[index] + (table[index + 1] - table[index]) * fraction;
}

float NoteFrequency(float midiNote) { return 440.0f * std::pow(2.0f, (midiNote - 69.0f) / 12.0f); }

void Tone::Render(Signal& into) const {
    const double rate = into.SampleRate();
    const auto first = static_cast<std::int64_t>(std::lround(start * rate));
    const auto held = static_cast<std::int64_t>(std::lround(duration * rate));
    const auto released = std::max<std::int64_t>(1, std::lround(envelope.release * rate));
    const auto attackFrames = static_cast<std::int64_t>(std::lround(envelope.attack * rate));
    const std::int64_t total = held + released;
    if (held <= 0 || frequency <= 0.0f) return;

    const double nyquist = rate * 0.5;
    const float decayStep = envelope.decay > 0.0 ? static_cast<float>(std::exp(-1.0 / (envelope.decay * rate))) : 1.0f;
    const double glideFrames = std::max(1.0, (glide > 0.0 ? glide : duration) * rate);
    const double glideStep =
        frequencyEnd > 0.0f ? std::pow(static_cast<double>(frequencyEnd) / frequency, 1.0 / glideFrames) : 1.0;
    const double vibratoDepth = std::pow(2.0, vibratoSemitones / 12.0) - 1.0;
    const auto vibratoStep = static_cast<std::uint32_t>(vibratoRate / rate * PHASE_TURN);
    const bool steady = glideStep == 1.0 && vibratoDepth == 0.0;
    const double glideStepControl = std::pow(glideStep, CONTROL_FRAMES);

    // Phases are 32-bit fixed point turns: they wrap by themselves.
    struct Running {
        std::uint32_t phase = 0;
        std::uint32_t step = 0;
        float level = 0.0f;
        float fadeStep = 1.0f;
        float ratio = 1.0f;
        float gate = 1.0f;  // 0 above Nyquist: left out rather than folded back
    };
    const float* table = SineTable().data();
    std::vector<Running> running;
    static const std::vector<Partial> fundamental(1);
    const auto& used = partials.empty() ? fundamental : partials;
    running.reserve(used.size());
    for (const auto& p : used) {
        Running r;
        r.level = p.amplitude;
        r.fadeStep = p.fade > 0.0 ? static_cast<float>(std::exp(-1.0 / (p.fade * rate))) : 1.0f;
        r.ratio = p.ratio;
        running.push_back(r);
    }
    auto setSteps = [&](double f) {
        for (auto& r : running) {
            double pf = f * r.ratio;
            r.gate = pf < nyquist ? 1.0f : 0.0f;
            r.step = pf < nyquist ? static_cast<std::uint32_t>(pf / rate * PHASE_TURN) : 0u;
        }
    };
    setSteps(frequency);

    double frequencyNow = frequency;
    std::uint32_t vibratoPhase = 0;
    float decayLevel = 1.0f;
    float releaseFrom = 1.0f;
    const float releaseSlope = 1.0f / static_cast<float>(released);
    const float attackSlope = attackFrames > 0 ? 1.0f / static_cast<float>(attackFrames) : 1.0f;
    for (std::int64_t i = 0; i < total; ++i) {
        float env;
        if (i < attackFrames) {
            env = static_cast<float>(i) * attackSlope;
        } else {
            env = decayLevel;
            decayLevel *= decayStep;
        }
        if (i == held) releaseFrom = env;
        if (i >= held) env = releaseFrom * (1.0f - static_cast<float>(i - held) * releaseSlope);

        if (!steady && i % CONTROL_FRAMES == 0) {  // pitch moves at a control rate
            double f = frequencyNow;
            if (vibratoDepth != 0.0) {
                f *= 1.0 + vibratoDepth * SinePhase(table, vibratoPhase);
                vibratoPhase += vibratoStep * CONTROL_FRAMES;
            }
            if (static_cast<double>(i) < glideFrames) frequencyNow *= glideStepControl;
            setSteps(f);
        }

        float sum = 0.0f;
        for (auto& r : running) {
            sum += r.gate * r.level * SinePhase(table, r.phase);
            r.phase += r.step;
            r.level *= r.fadeStep;
        }
        into.Add(first + i, sum * env * amplitude);
    }
}

}  // namespace engine::audio::synth
