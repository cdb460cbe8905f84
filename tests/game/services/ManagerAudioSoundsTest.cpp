/*
 * Measures the generated sounds as raw samples, without playing them. Small helpers reduce a clip
 * to its peak, its mean offset and its rate of zero crossings, and the tests hold those figures
 * against limits for loudness, clicks, direction of pitch and a seamless loop. The last tests
 * cover values that have no sound and the export to WAV files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/services/ManagerAudio.h"
#include "game/services/SoundBank.h"

using engine::audio::PcmBuffer;
using game::ManagerAudio;
using game::SoundBank;
using Sfx = ManagerAudio::SoundEffectTypes;

namespace {

// Samples are widened to int before abs so that -32768 becomes 32768. An empty clip gives 0.
int Peak(const PcmBuffer& pcm) {
    int peak = 0;
    for (auto s : pcm.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

// The result is a fraction of full scale, so 0.001 means about 33 sample units. The clip must not
// be empty, as 0/0 would give NaN.
double Mean(const PcmBuffer& pcm) {
    double sum = 0;
    for (auto s : pcm.samples) sum += s;
    return sum / static_cast<double>(pcm.samples.size()) / 32768.0;
}

// Rising zero crossings per second over a part of the clip (a rough pitch, or brightness for noise).
double Crossings(const PcmBuffer& pcm, double from, double to) {
    // The bounds are in seconds and "to" must be greater than "from". A 440 Hz sine rises through
    // zero 440 times a second and so gives about 440. Counting starts at a + 1 because each sample
    // is compared with the one before it.
    auto a = static_cast<std::size_t>(from * pcm.sampleRate), b = static_cast<std::size_t>(to * pcm.sampleRate);
    int count = 0;
    for (std::size_t i = a + 1; i < b && i < pcm.samples.size(); ++i)
        if (pcm.samples[i - 1] < 0 && pcm.samples[i] >= 0) ++count;
    return count / (to - from);
}

TEST(ManagerAudioSoundsTest, EveryEffectIsShortCleanAndAsLongAsReported) {
    for (int i = 0; i < static_cast<int>(Sfx::TOTAL); ++i) {
        auto type = static_cast<Sfx>(i);
        SCOPED_TRACE(SoundBank::Name(type));
        PcmBuffer pcm = SoundBank::MakeEffect(type);
        ASSERT_FALSE(pcm.samples.empty());
        EXPECT_EQ(pcm.channels, 1);
        EXPECT_EQ(pcm.Seconds(), SoundBank::Length(type));
        EXPECT_LE(pcm.Seconds(), 1.5f);
        EXPECT_GT(Peak(pcm), 32768 / 8) << "audible";
        EXPECT_LT(Peak(pcm), 32767) << "below full scale";
        EXPECT_LT(std::fabs(Mean(pcm)), 0.001) << "no DC offset";
        // A clip that begins or ends far from zero makes the speaker jump, heard as a click. The
        // limit of 50 is about 0.15% of full scale.
        EXPECT_LT(std::abs(pcm.samples.front()), 50) << "starts without a click";
        EXPECT_LT(std::abs(pcm.samples.back()), 50) << "ends without a click";
    }
}

TEST(ManagerAudioSoundsTest, EffectsMoveTheWayTheirNamesSay) {
    struct Case {
        Sfx type;
        bool rising;
    };
    const Case cases[] = {{Sfx::Popup, true}, {Sfx::PopupClose, false}, {Sfx::Back, false}};
    for (const Case& c : cases) {
        PcmBuffer pcm = SoundBank::MakeEffect(c.type);
        double half = pcm.Seconds() / 2;
        // Both windows last 0.4 of the clip. For one second they are 0 to 0.4 and 0.5 to 0.9,
        // which leaves out the middle and the fading end.
        double early = Crossings(pcm, 0.0, half * 0.8), late = Crossings(pcm, half, pcm.Seconds() * 0.9);
        EXPECT_EQ(late > early, c.rising) << SoundBank::Name(c.type) << ": " << early << " then " << late;
    }
    EXPECT_LT(Peak(SoundBank::MakeEffect(Sfx::Click2)), Peak(SoundBank::MakeEffect(Sfx::Click1))) << "the softer click";
}

TEST(ManagerAudioSoundsTest, TheSoundtrackLoopsForHalfAMinuteWithoutASeam) {
    const auto music = ManagerAudio::MusicType::Soundtrack1;
    PcmBuffer pcm = SoundBank::MakeMusic(music);
    EXPECT_EQ(pcm.Seconds(), SoundBank::Length(music));
    EXPECT_GE(pcm.Seconds(), 30.0f);
    EXPECT_LT(Peak(pcm), 32767);
    EXPECT_GT(Peak(pcm), 32768 / 2);
    EXPECT_LT(std::fabs(Mean(pcm)), 0.001);

    // The jump from the last sample back to the first is no larger than the steps inside the music.
    std::vector<int> steps;
    for (std::size_t i = 1; i < pcm.samples.size(); ++i) steps.push_back(std::abs(pcm.samples[i] - pcm.samples[i - 1]));
    // Puts the 99th percentile in its sorted place without sorting everything: with 1000 steps,
    // index 990. Using it instead of the maximum keeps a few rare large jumps from hiding a bad
    // seam.
    std::nth_element(steps.begin(), steps.begin() + steps.size() * 99 / 100, steps.end());
    int ordinaryStep = steps[steps.size() * 99 / 100];
    EXPECT_LE(std::abs(pcm.samples.front() - pcm.samples.back()), ordinaryStep);

    // Music all the way through: no second of it is silent.
    for (int second = 0; second < 30; ++second) {
        int loudest = 0;
        // This indexes thirty full seconds of samples, so it relies on the minimum length checked
        // above.
        for (int i = second * pcm.sampleRate; i < (second + 1) * pcm.sampleRate; ++i)
            loudest = std::max(loudest, std::abs(static_cast<int>(pcm.samples[i])));
        EXPECT_GT(loudest, 32768 / 10) << "second " << second;
    }
}

TEST(ManagerAudioSoundsTest, ValuesWithoutASoundRaise) {
    EXPECT_THROW(SoundBank::MakeEffect(Sfx::TOTAL), std::runtime_error);
    EXPECT_THROW(SoundBank::Length(Sfx::TOTAL), std::runtime_error);
    EXPECT_THROW(SoundBank::MakeMusic(ManagerAudio::MusicType::TOTAL), std::runtime_error);
}

// `sounds export DIR`: the folder is made, parents too; a file in its place is an error.
TEST(ManagerAudioSoundsTest, ExportMakesItsFolder) {
    std::string pattern = (std::filesystem::temp_directory_path() / "maq-sounds-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer, and it
    // creates a folder unique to this run.
    std::filesystem::path root = mkdtemp(pattern.data());
    // Neither level exists yet, so the export has to create both.
    std::filesystem::path folder = root / "novo" / "sons";
    auto exported = SoundBank::ExportWav(folder.string());
    ASSERT_TRUE(exported) << exported.Error();
    std::size_t files = 0;
    // The comparison adds 1 for a WAV file and 0 for anything else.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) files += entry.path().extension() == ".wav";
    EXPECT_EQ(files, static_cast<std::size_t>(Sfx::TOTAL) + 1) << "every effect and the soundtrack";
    // A regular file now occupies the name, so no folder can be made there.
    std::ofstream(root / "arquivo") << "x";
    exported = SoundBank::ExportWav((root / "arquivo").string());
    EXPECT_FALSE(exported);
    EXPECT_NE(exported.Error().find("cannot create the folder"), std::string::npos) << exported.Error();
    std::filesystem::remove_all(root);
}

}  // namespace
