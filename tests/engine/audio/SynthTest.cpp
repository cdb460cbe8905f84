/*
 * Renders tones, plucked strings and hand-placed samples into Signal buffers and measures the
 * result by pitch, self-similarity, energy and exact values. The last two tests follow the way
 * out: a signal becomes 16-bit PCM, and a PCM buffer becomes the bytes of a WAV file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/audio/synth/Pluck.h"
#include "engine/audio/synth/Signal.h"
#include "engine/audio/synth/Tone.h"
#include "engine/audio/synth/WavFile.h"

using namespace engine::audio;
using namespace engine::audio::synth;

namespace {

constexpr int RATE = 44100;

// Rising zero crossings per second between two times: the pitch of a clean tone.
double Pitch(const Signal& s, double from, double to) {
    // The loop starts one frame late because it looks back at s[i - 1]. A window of w seconds can
    // only tell pitches 1/w Hz apart.
    int crossings = 0;
    std::size_t a = s.FrameAt(from), b = s.FrameAt(to);
    for (std::size_t i = a + 1; i < b; ++i)
        if (s[i - 1] < 0.0f && s[i] >= 0.0f) ++crossings;
    return crossings / (to - from);
}

TEST(SynthTest, ATonePlaysItsFrequencyAndGlidesToItsEnd) {
    struct Case {
        float from, to, startPitch, endPitch;
    };
    // An end frequency of 0 means no glide: the tone is expected to keep its start pitch.
    const Case cases[] = {{220, 0, 220, 220}, {1000, 0, 1000, 1000}, {3000, 0, 3000, 3000}, {400, 1600, 400, 1600}};
    for (const Case& c : cases) {
        auto s = Signal::OfSeconds(RATE, 1.2);
        Tone t;
        t.duration = 1.0;
        t.frequency = c.from;
        t.frequencyEnd = c.to;
        t.glide = 0.5;
        t.Render(s);
        // A window of 0.02 s resolves only 50 Hz, and a glide is already moving by then, hence the
        // 60 Hz of slack. The second window starts after the 0.5 s glide and resolves 2.5 Hz.
        EXPECT_NEAR(Pitch(s, 0.0, 0.02), c.startPitch, c.startPitch * 0.06 + 60) << c.from;
        EXPECT_NEAR(Pitch(s, 0.6, 1.0), c.endPitch, c.endPitch * 0.01 + 3) << c.from;
        EXPECT_NEAR(s[s.FrameAt(1.05)], 0.0f, 1e-6f) << "silent after the release";
    }
}

TEST(SynthTest, APluckedStringRingsAtItsPitchAndDiesAway) {
    auto s = Signal::OfSeconds(RATE, 1.0);
    Pluck p;
    p.duration = 0.9;
    p.frequency = 220.0f;
    p.ring = 0.2;
    p.Render(s);
    // The strongest self-similarity lies one period away.
    auto correlation = [&](int lag) {
        double sum = 0;
        for (std::size_t i = s.FrameAt(0.05); i < s.FrameAt(0.3); ++i) sum += s[i] * s[i + lag];
        return sum;
    };
    // One period is 44100 / 220, about 200.5 frames. The search stops below 400 because two
    // periods, about 401 frames, would match nearly as well.
    int best = 100;
    for (int lag = 101; lag < 400; ++lag)
        if (correlation(lag) > correlation(best)) best = lag;
    EXPECT_NEAR(best, RATE / 220.0, 1.5);
    auto energy = [&](double from, double to) {
        double sum = 0;
        for (std::size_t i = s.FrameAt(from); i < s.FrameAt(to); ++i) sum += s[i] * s[i];
        return sum;
    };
    // Both windows last 0.2 s, so their sums compare directly.
    EXPECT_LT(energy(0.5, 0.7), energy(0.0, 0.2) * 0.1);
}

TEST(SynthTest, ALoopingSignalWrapsWhatSoundsPastItsEnd) {
    for (bool looping : {false, true}) {
        // With 1000 frames, position 1005 wraps to 5 and -2 wraps to 998; without looping both are
        // dropped.
        Signal s(RATE, 1000, looping);
        s.Add(1005, 0.5f);
        s.Add(-2, 0.25f);
        EXPECT_EQ(s[5], looping ? 0.5f : 0.0f);
        EXPECT_EQ(s[998], looping ? 0.25f : 0.0f);
    }
}

TEST(SynthTest, PcmIsNormalisedWithoutDcAndClampedToFullScale) {
    Signal s(RATE, 4);
    s.Add(0, 3.0f);
    s.Add(1, 1.0f);
    s.Add(2, 1.0f);
    s.Add(3, -1.0f);
    // Full scale is 32767 on both sides, so -1 becomes -32767, and the 3.0 is clamped.
    EXPECT_EQ(s.ToPcm().samples, (std::vector<std::int16_t>{32767, 32767, 32767, -32767}));
    // The values 3, 1, 1, -1 become 2, 0, 0, -2, and scaling to a peak of 0.5 gives 0.5, 0, 0,
    // -0.5.
    s.RemoveDc();  // mean 1
    s.Normalize(0.5f);
    EXPECT_FLOAT_EQ(s.Peak(), 0.5f);
    EXPECT_FLOAT_EQ(s[0] + s[1] + s[2] + s[3], 0.0f);
}

TEST(SynthTest, WavFileHeaderDescribesTheSamples) {
    PcmBuffer pcm;
    pcm.sampleRate = 22050;
    pcm.channels = 2;
    pcm.samples = {1, -2, 300, -32768};
    auto bytes = WavFile::Encode(pcm);
    ASSERT_EQ(bytes.size(), 44u + 8u);
    auto u32 = [&](std::size_t at) {
        return std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 | std::uint32_t(bytes[at + 2]) << 16 |
               std::uint32_t(bytes[at + 3]) << 24;
    };
    auto u16 = [&](std::size_t at) { return std::uint16_t(bytes[at] | bytes[at + 1] << 8); };
    EXPECT_EQ(std::memcmp(bytes.data(), "RIFF", 4), 0);
    // The RIFF size leaves out its own first 8 bytes: 52 - 8 = 44.
    EXPECT_EQ(u32(4), 44u);
    EXPECT_EQ(std::memcmp(bytes.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(u16(20), 1);  // PCM
    EXPECT_EQ(u16(22), 2);
    EXPECT_EQ(u32(24), 22050u);
    // Bytes per second: 2 channels of 2 bytes make a 4-byte frame.
    EXPECT_EQ(u32(28), 22050u * 4);
    EXPECT_EQ(u16(32), 4);
    EXPECT_EQ(u16(34), 16);
    EXPECT_EQ(std::memcmp(bytes.data() + 36, "data", 4), 0);
    EXPECT_EQ(u32(40), 8u);
    // The fourth sample starts at 44 + 3 * 2 = 50.
    EXPECT_EQ(static_cast<std::int16_t>(u16(50)), -32768);
}

}  // namespace
