/*
 * Renders noise through a resonant filter and an envelope and adds it to a Signal. Times are first
 * turned into frame counts; then each frame works out its envelope level, draws one noise value,
 * steps the filter and mixes the product in. The filter and decay levels carry over between
 * frames, so frames have to be computed in order.
 */
#include "engine/audio/synth/NoiseBurst.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/platform/Random.h"

namespace engine::audio::synth {

void NoiseBurst::Render(Signal& into) const {
    const double rate = into.SampleRate();
    const auto first = static_cast<std::int64_t>(std::lround(start * rate));
    const auto held = static_cast<std::int64_t>(std::lround(duration * rate));
    // At least one frame, because the fade divides by this count.
    const auto released = std::max<std::int64_t>(1, std::lround(envelope.release * rate));
    const auto attackFrames = static_cast<std::int64_t>(std::lround(envelope.attack * rate));
    const std::int64_t total = held + released;
    // Leaves before the sweep below divides by `held`.
    if (held <= 0) return;

    // Factor per frame: with a decay of 0.1 s at 44100 Hz, 4410 frames multiply up to 1/e, about
    // 0.37. A factor of 1 holds the level.
    const double decayStep = envelope.decay > 0.0 ? std::exp(-1.0 / (envelope.decay * rate)) : 1.0;
    const double endCutoff = cutoffEnd > 0.0f ? cutoffEnd : cutoff;
    const double damping = 1.0 / std::max(0.1f, resonance);
    platform::Random noise(seed);

    // A state-variable filter in its trapezoidal form: stable for any cutoff below Nyquist.
    double ic1 = 0.0, ic2 = 0.0;
    double a1 = 0.0, a2 = 0.0, a3 = 0.0;
    double decayLevel = 1.0, releaseFrom = 1.0;
    for (std::int64_t i = 0; i < total; ++i) {
        // `pow` and `tan` are costly, so the coefficients are refreshed every 16 frames.
        if (i % 16 == 0) {
            double progress = std::min(1.0, static_cast<double>(i) / static_cast<double>(held));
            // Equal times give equal ratios: from 1000 to 4000, halfway is 1000 * 4^0.5 = 2000.
            // During the release, progress stays at 1.
            double fc = cutoff * std::pow(endCutoff / cutoff, progress);
            // Staying below half the sample rate keeps `tan` away from its pole.
            fc = std::clamp(fc, 20.0, rate * 0.45);
            double g = std::tan(std::numbers::pi * fc / rate);
            a1 = 1.0 / (1.0 + g * (g + damping));
            a2 = g * a1;
            a3 = g * a2;
        }
        double env = i < attackFrames ? static_cast<double>(i) / static_cast<double>(attackFrames) : decayLevel;
        if (i >= attackFrames) decayLevel *= decayStep;
        // Captures the level reached, so the fade starts without a jump even if the attack was
        // still rising.
        if (i == held) releaseFrom = env;
        if (i >= held) env = releaseFrom * (1.0 - static_cast<double>(i - held) / static_cast<double>(released));

        double v0 = noise.Range(-1.0f, 1.0f);
        double v3 = v0 - ic2;
        double v1 = a1 * ic1 + a2 * v3;
        double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        double out = v0;
        switch (filter) {
            case Filter::None: break;
            case Filter::LowPass: out = v2; break;
            case Filter::BandPass: out = v1 * damping; break;  // unity gain at the centre
            case Filter::HighPass: out = v0 - damping * v1 - v2; break;
        }
        into.Add(first + i, static_cast<float>(out * env * amplitude));
    }
}

}  // namespace engine::audio::synth
