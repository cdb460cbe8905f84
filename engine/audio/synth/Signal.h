#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/audio/PcmBuffer.h"

namespace engine::audio::synth {

// A mono sound being built, as float samples (full scale = 1). Voices add themselves into it.
// A looping signal wraps: what sounds past its end is heard at its beginning, so the seam of the
// loop is as continuous as any other moment.
class Signal {
public:
    Signal(int sampleRate, std::size_t frames, bool looping = false);
    static Signal OfSeconds(int sampleRate, double seconds, bool looping = false);

    int SampleRate() const { return sampleRate; }
    std::size_t Frames() const { return samples.size(); }
    double Seconds() const { return static_cast<double>(samples.size()) / sampleRate; }
    bool Looping() const { return looping; }
    std::size_t FrameAt(double seconds) const;

    // Adds into frame `index` (wrapped when looping, dropped outside otherwise).
    void Add(std::int64_t index, float value) {
        auto size = static_cast<std::int64_t>(samples.size());
        if (index >= 0 && index < size) {
            samples[static_cast<std::size_t>(index)] += value;
        } else if (looping && size > 0) {
            index %= size;
            if (index < 0) index += size;
            samples[static_cast<std::size_t>(index)] += value;
        }
    }
    // Adds `count` samples starting at frame `index`, the same way.
    void AddBlock(std::int64_t index, const float* values, std::size_t count);
    float operator[](std::size_t index) const { return samples[index]; }
    const std::vector<float>& Samples() const { return samples; }

    // Adds `other` times `gain` starting at `atSeconds`.
    void Mix(const Signal& other, double atSeconds, float gain = 1.0f);

    float Peak() const;
    // Subtracts the mean, so the signal has no DC offset.
    void RemoveDc();
    // Scales so the largest absolute sample is `peak` (nothing for silence).
    void Normalize(float peak);
    // Linear fades at both ends (not for looping signals).
    void FadeEdges(double inSeconds, double outSeconds);

    // 16-bit PCM, clamped to full scale.
    PcmBuffer ToPcm() const;

private:
    int sampleRate;
    bool looping;
    std::vector<float> samples;
};

}  // namespace engine::audio::synth
