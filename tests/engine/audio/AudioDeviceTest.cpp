/*
 * Checks how clips and channels behave on two audio devices. The fixture installs a recording
 * device as the main one, so that an AudioSource plays into it, and moves the main clock by hand,
 * so that a clip ends when its length has passed in game time. The last test leaves the fixture
 * aside and drives the SDL mixer device through its own sequence of Play, Open, Play, Stop and
 * Close.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/recording/RecordingAudioDevice.h"
#include "engine/audio/sdl/SdlMixerAudioDevice.h"
#include "engine/time/Clock.h"

using namespace engine::audio;
using engine::audio::recording::RecordingAudioDevice;
using engine::audio::sdl::SdlMixerAudioDevice;
using engine::time::Clock;

namespace {

// The count is of single values over all channels, not of frames: 44100 samples in stereo are
// 22050 frames.
PcmBuffer Silence(int rate, int channels, std::size_t samples) {
    PcmBuffer pcm;
    pcm.sampleRate = rate;
    pcm.channels = channels;
    pcm.samples.assign(samples, 0);
    return pcm;
}

class AudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is shared by the whole process, so it starts again from zero here; the play
        // times recorded below are read against it.
        Clock::Main().Reset();
        AudioDevice::SetMain(&device);
    }
    void TearDown() override { AudioDevice::SetMain(nullptr); }
    // Time passes in steps of 0.05 s, as frames would bring it. Rounding in the running sum can
    // add one step, so checks on times need a tolerance of about a step.
    void Seconds(double seconds) {
        for (double t = 0; t < seconds; t += 0.05) Clock::Main().Advance(0.05);
    }
    RecordingAudioDevice device;
};

TEST_F(AudioDeviceTest, ClipLengthFollowsRateChannelsAndWholeFrames) {
    struct Case {
        int rate, channels;
        std::size_t samples;
        float seconds;
    };
    // Length is whole frames divided by rate: 44100 samples in 2 channels at 22050 Hz make 22050
    // frames, so 1 s, and 3 samples in stereo make one frame. A rate or channel count of zero
    // gives length 0 instead of a division by zero.
    const Case cases[] = {
        {44100, 1, 44100, 1.0f}, {22050, 2, 44100, 1.0f},
        {8000, 1, 4000, 0.5f},   {48000, 2, 3, 1.0f / 48000.0f},  // a half frame is dropped
        {0, 1, 100, 0.0f},                                        // malformed: an empty clip
        {44100, 0, 100, 0.0f},
    };
    for (const Case& c : cases) {
        ClipId clip = device.CreateClip("c", Silence(c.rate, c.channels, c.samples));
        EXPECT_FLOAT_EQ(device.ClipLength(clip), c.seconds) << c.rate << "/" << c.channels << "/" << c.samples;
    }
    EXPECT_EQ(device.ClipLength(NO_CLIP), 0.0f);
    EXPECT_EQ(device.ClipLength(999), 0.0f);
    EXPECT_EQ(device.ClipName(999), "");
}

TEST_F(AudioDeviceTest, ALazyClipHasItsLengthAtOnceAndIsMadeOnlyWhenItsSamplesAreNeeded) {
    int made = 0;
    ClipId clip = device.CreateClip("music", 2.0f, [&made] {
        ++made;
        return Silence(1000, 1, 2000);
    });
    EXPECT_EQ(device.ClipLength(clip), 2.0f);
    device.Play(0, clip, true, 1.0f);  // a silent device plays it without its samples
    EXPECT_TRUE(device.IsPlaying(0));
    EXPECT_EQ(made, 0);
    EXPECT_FALSE(device.IsClipMade(clip));
    // The first call runs the maker and the second must reuse its result, which is why the count
    // below is 1 and not 2.
    ASSERT_NE(device.ClipPcm(clip), nullptr);
    ASSERT_NE(device.ClipPcm(clip), nullptr);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(device.ClipName(clip), "music");
}

TEST_F(AudioDeviceTest, AChannelPlaysForTheClipsLengthAndANewClipCutsTheOldOne) {
    ClipId longClip = device.CreateClip("long", Silence(1000, 1, 1000));
    ClipId shortClip = device.CreateClip("short", Silence(1000, 1, 300));
    device.Play(1, longClip, false, 0.5f);
    Seconds(0.2);
    EXPECT_TRUE(device.IsPlaying(1));
    device.Play(1, shortClip, false, 0.5f);
    EXPECT_EQ(device.ClipOn(1), shortClip);
    // The short clip lasts 0.3 s, so 0.35 s outlasts it. The long one would still have been
    // sounding, 0.55 s into its 1 s.
    Seconds(0.35);
    EXPECT_FALSE(device.IsPlaying(1));  // the short clip is over, the long one was cut

    device.Play(2, shortClip, true, 2.0f);  // looping, volume clamped
    Seconds(1.0);
    EXPECT_TRUE(device.IsPlaying(2));
    EXPECT_EQ(device.VolumeOn(2), 1.0f);
    device.Stop(2);
    EXPECT_FALSE(device.IsPlaying(2));

    // CHANNELS is one past the last valid index, so this is the nearest channel number that must
    // be refused.
    device.Play(AudioDevice::CHANNELS, shortClip, false, 1.0f);  // no such channel: ignored
    EXPECT_FALSE(device.IsPlaying(AudioDevice::CHANNELS));
    device.Play(3, 999, false, 1.0f);  // no such clip: nothing plays
    EXPECT_FALSE(device.IsPlaying(3));
    ASSERT_EQ(device.PlaysOn(1).size(), 2u);
    // Both plays on channel 1 were recorded; the second began after Seconds(0.2), give or take one
    // 0.05 s step.
    EXPECT_NEAR(device.PlaysOn(1)[1].time, 0.2, 0.051);
}

TEST_F(AudioDeviceTest, AMutedSourceKeepsPlayingSilentlyAndGetsItsVolumeBack) {
    AudioSource source(4);
    source.clip = device.CreateClip("loop", Silence(1000, 1, 1000));
    source.loop = true;
    source.SetVolume(0.7f);
    source.Play();
    // Muting sends volume 0 to the channel but leaves the source's own volume at 0.7, which is
    // what unmuting restores.
    source.SetMute(true);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(device.VolumeOn(4), 0.0f);
    EXPECT_FLOAT_EQ(source.GetVolume(), 0.7f);
    source.SetMute(false);
    EXPECT_FLOAT_EQ(device.VolumeOn(4), 0.7f);
    source.SetVolume(-1.0f);
    EXPECT_EQ(source.GetVolume(), 0.0f);
    EXPECT_FLOAT_EQ(source.ClipLength(), 1.0f);
}

TEST(SdlMixerAudioDeviceTest, PlaysThroughTheMixerAndStartsAWantedLoopWhenTheOutputOpens) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP()
        << "SDL's dummy audio output needs a thread, which the web build has not (a page uses the browser's audio)";
#endif
    SdlMixerAudioDevice device;
    PcmBuffer tone = Silence(22050, 1, 22050 * 2);
    // A ramp that repeats every 50 samples, 441 times a second at this rate; its top is 49 * 400 =
    // 19600, which fits 16 bits.
    for (std::size_t i = 0; i < tone.samples.size(); ++i) tone.samples[i] = static_cast<std::int16_t>((i % 50) * 400);
    ClipId music = device.CreateClip("music", tone);
    // The maker holds a reference to the local tone, so the clip must be made while this test is
    // still running.
    ClipId effect = device.CreateClip("effect", 2.0f, [&tone] { return tone; });

    device.Play(0, music, true, 0.5f);  // before the output opens: silent, remembered
    EXPECT_FALSE(device.IsPlaying(0));
    auto opened = device.Open();
    ASSERT_TRUE(opened) << opened.Error();  // the tests run with SDL's dummy audio driver
    EXPECT_TRUE(device.IsPlaying(0));

    device.Play(1, effect, false, 1.0f);
    EXPECT_TRUE(device.IsPlaying(1));
    // Unlike the recording device, the mixer needs the real samples, so Play has run the maker.
    EXPECT_TRUE(device.IsClipMade(effect));
    device.Stop(1);
    EXPECT_FALSE(device.IsPlaying(1));
    device.Close();
    EXPECT_FALSE(device.IsPlaying(0));
}

}  // namespace
