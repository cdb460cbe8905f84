/*
 * Keeps a mono float sound and does its sample arithmetic: times become frames by rounding, and
 * voices are summed into place. Mix passes its samples to AddBlock at unit gain and to Add
 * otherwise; both treat the ends alike, wrapping a looping signal and cutting any other. Sums may
 * go beyond full scale until ToPcm clamps them, so level changes belong before that conversion.
 */
#include "engine/audio/synth/Signal.h"

#include <algorithm>
#include <cmath>

namespace engine::audio::synth {

Signal::Signal(int sampleRate, std::size_t frames, bool looping)
    : sampleRate(sampleRate > 0 ? sampleRate : 44100), looping(looping), samples(frames, 0.0f) {}

Signal Signal::OfSeconds(int sampleRate, double seconds, bool looping) {
    return Signal(sampleRate, static_cast<std::size_t>(std::lround(std::max(0.0, seconds) * sampleRate)), looping);
}

std::size_t Signal::FrameAt(double seconds) const {
    return static_cast<std::size_t>(std::lround(std::max(0.0, seconds) * sampleRate));
}

void Signal::AddBlock(std::int64_t index, const float* values, std::size_t count) {
    const auto size = static_cast<std::int64_t>(samples.size());
    auto remaining = static_cast<std::int64_t>(count);
    // Adds one unbroken run per pass. In a looping signal of 10 frames, 5 samples at index 8 go to
    // frames 8 and 9, then index 10 wraps to 0 for the last 3. The size test keeps an empty signal
    // from a modulo by zero.
    while (remaining > 0 && size > 0) {
        std::int64_t at = index;
        if (looping) {
            at %= size;
            if (at < 0) at += size;
        } else if (at < 0) {  // the part before the start is dropped
            std::int64_t skip = std::min(remaining, -at);
            values += skip;
            remaining -= skip;
            index += skip;
            continue;
        }
        if (at >= size) return;
        std::int64_t run = std::min(remaining, size - at);
        float* out = samples.data() + at;
        for (std::int64_t i = 0; i < run; ++i) out[i] += values[i];
        values += run;
        remaining -= run;
        index += run;
    }
}

void Signal::Mix(const Signal& other, double atSeconds, float gain) {
    // A negative time is kept here, where FrameAt would raise it to 0, so the head of `other` is
    // cut or wrapped. Samples are taken one for one, without resampling, so both signals need the
    // same rate.
    auto start = static_cast<std::int64_t>(std::lround(atSeconds * sampleRate));
    if (gain == 1.0f) {
        AddBlock(start, other.samples.data(), other.samples.size());
        return;
    }
    for (std::size_t i = 0; i < other.samples.size(); ++i)
        Add(start + static_cast<std::int64_t>(i), other.samples[i] * gain);
}

float Signal::Peak() const {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

void Signal::RemoveDc() {
    if (samples.empty()) return;
    double sum = 0.0;
    for (float s : samples) sum += s;
    auto mean = static_cast<float>(sum / static_cast<double>(samples.size()));
    for (float& s : samples) s -= mean;
}

void Signal::Normalize(float peak) {
    float current = Peak();
    if (current <= 0.0f) return;
    float gain = peak / current;
    for (float& s : samples) s *= gain;
}

void Signal::FadeEdges(double inSeconds, double outSeconds) {
    std::size_t n = samples.size();
    std::size_t fadeIn = std::min(n, FrameAt(inSeconds));
    std::size_t fadeOut = std::min(n, FrameAt(outSeconds));
    // A fade of 4 frames multiplies by 0, 0.25, 0.5 and 0.75, and the next frame is untouched. A
    // fade of 0 frames skips the loop, and with it the division.
    for (std::size_t i = 0; i < fadeIn; ++i) samples[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
    for (std::size_t i = 0; i < fadeOut; ++i) samples[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(fadeOut);
}

PcmBuffer Signal::ToPcm() const {
    PcmBuffer pcm;
    pcm.sampleRate = sampleRate;
    pcm.channels = 1;
    pcm.samples.resize(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Clamping first keeps the product within the 16-bit range. The cast below cuts toward
        // zero, hence the half with the sign of s: 0.5 gives 16383.5 and then 16384.
        float s = std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f;
        pcm.samples[i] = static_cast<std::int16_t>(s >= 0.0f ? s + 0.5f : s - 0.5f);  // rounded to nearest
    }
    return pcm;
}

}  // namespace engine::audio::synth
