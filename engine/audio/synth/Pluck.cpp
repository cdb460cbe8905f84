#include "engine/audio/synth/Pluck.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/platform/Random.h"

namespace engine::audio::synth {

void Pluck::Render(Signal& into) const {
    const double rate = into.SampleRate();
    if (frequency <= 0.0f || frequency * 2.0 >= rate) return;
    // The loop's averaging filter delays by half a frame: the line is that much shorter.
    const double period = rate / frequency - 0.5;
    const auto lineSize = static_cast<std::size_t>(std::ceil(period)) + 2;
    std::vector<float> line(lineSize, 0.0f);

    platform::Random noise(seed);
    float smoothed = 0.0f;
    const float pickFilter = 0.15f + 0.85f * std::fmin(std::fmax(brightness, 0.0f), 1.0f);
    double mean = 0.0;
    const auto initial = static_cast<std::size_t>(std::ceil(period));
    for (std::size_t i = 0; i < initial; ++i) {
        smoothed += pickFilter * (noise.Range(-1.0f, 1.0f) - smoothed);
        line[i] = smoothed;
        mean += smoothed;
    }
    mean /= static_cast<double>(initial);
    for (std::size_t i = 0; i < initial; ++i) line[i] -= static_cast<float>(mean);

    const float damping = static_cast<float>(std::exp(-1.0 / (ring * frequency)));
    const auto first = static_cast<std::int64_t>(std::lround(start * rate));
    const auto held = static_cast<std::int64_t>(std::lround(duration * rate));
    const auto released = std::max<std::int64_t>(1, std::lround(release * rate));
    const std::int64_t total = held + released;

    // Read `period` frames behind the write position, interpolating between frames.
    std::size_t write = initial % lineSize;
    float previous = 0.0f;
    for (std::int64_t i = 0; i < total; ++i) {
        double readPosition = static_cast<double>(write) - period;
        while (readPosition < 0.0) readPosition += static_cast<double>(lineSize);
        auto index = static_cast<std::size_t>(readPosition);
        auto fraction = static_cast<float>(readPosition - static_cast<double>(index));
        float a = line[index % lineSize];
        float b = line[(index + 1) % lineSize];
        float out = a + (b - a) * fraction;
        line[write] = damping * 0.5f * (out + previous);
        previous = out;
        write = (write + 1) % lineSize;

        float gain = amplitude;
        if (i >= held) gain *= 1.0f - static_cast<float>(i - held) / static_cast<float>(released);
        into.Add(first + i, out * gain);
    }
}

}  // namespace engine::audio::synth
