/*
 * Synthesises a plucked string in the Karplus-Strong manner: a burst of noise circulates in a
 * delay line and is averaged and damped on each pass. The line's length sets the pitch and `ring`
 * the rate of decay. The raw sound goes into `block`, a second pass applies amplitude and release,
 * and the result is added to the Signal in one call.
 */
#include "engine/audio/synth/Pluck.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/platform/Random.h"

namespace engine::audio::synth {

void Pluck::Render(Signal& into) const {
    const double rate = into.SampleRate();
    // Rejecting pitches at or above half the sample rate also keeps `period` above 1.5, so a read
    // stays at least one frame behind the write.
    if (frequency <= 0.0f || frequency * 2.0 >= rate) return;
    // The loop's averaging filter delays by half a frame: the line is that much shorter.
    const double period = rate / frequency - 0.5;
    // The spare slots keep the older read position inside the line. At 44100 Hz, 440 Hz gives a
    // period of 99.73 and a line of 102.
    const auto lineSize = static_cast<std::size_t>(std::ceil(period)) + 2;
    std::vector<float> line(lineSize, 0.0f);

    platform::Random noise(seed);
    float smoothed = 0.0f;
    // Brightness 0 smooths the noise heavily with 0.15; brightness 1 gives 1.0 and leaves it
    // unfiltered.
    const float pickFilter = 0.15f + 0.85f * std::fmin(std::fmax(brightness, 0.0f), 1.0f);
    double mean = 0.0;
    const auto initial = static_cast<std::size_t>(std::ceil(period));
    for (std::size_t i = 0; i < initial; ++i) {
        smoothed += pickFilter * (noise.Range(-1.0f, 1.0f) - smoothed);
        line[i] = smoothed;
        mean += smoothed;
    }
    mean /= static_cast<double>(initial);
    // Averaging lets a constant offset through, so one left here would linger for as long as the
    // note rings.
    for (std::size_t i = 0; i < initial; ++i) line[i] -= static_cast<float>(mean);

    // Applied once per pass, about `frequency` times a second, so the level falls to 1/e after
    // `ring` seconds.
    const float damping = static_cast<float>(std::exp(-1.0 / (ring * frequency)));
    const auto first = static_cast<std::int64_t>(std::lround(start * rate));
    const auto held = static_cast<std::int64_t>(std::lround(duration * rate));
    const auto released = std::max<std::int64_t>(1, std::lround(release * rate));
    const std::int64_t total = held + released;

    // Read `period` frames behind the write position, between the frames `whole` and `whole + 1` behind.
    const auto whole = static_cast<std::size_t>(period);
    const auto fraction = static_cast<float>(period - static_cast<double>(whole));
    std::size_t write = initial % lineSize;
    // In the 440 Hz case `write` is 100 and `whole` 99, which puts `near` at slot 1 and `far` at
    // slot 0.
    std::size_t near = (write + lineSize - whole) % lineSize;
    std::size_t far = (near + lineSize - 1) % lineSize;
    std::vector<float> block(static_cast<std::size_t>(total));
    float previous = 0.0f;
    for (std::int64_t i = 0; i < total; ++i) {
        // Interpolating gives a fractional delay; whole frames alone would put high notes audibly
        // out of tune.
        float out = line[near] + (line[far] - line[near]) * fraction;
        line[write] = damping * 0.5f * (out + previous);
        previous = out;
        if (++write == lineSize) write = 0;
        if (++near == lineSize) near = 0;
        if (++far == lineSize) far = 0;
        block[static_cast<std::size_t>(i)] = out;
    }
    const float releaseSlope = 1.0f / static_cast<float>(released);
    for (std::int64_t i = 0; i < total; ++i) {
        float gain = i < held ? amplitude : amplitude * (1.0f - static_cast<float>(i - held) * releaseSlope);
        block[static_cast<std::size_t>(i)] *= gain;
    }
    into.AddBlock(first, block.data(), block.size());
}

}  // namespace engine::audio::synth
