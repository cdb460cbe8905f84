/*
 * Runs the audio service against a device that records calls instead of making sound, and checks
 * which clip, volume and loop flag reach each channel. The fixture boots storage and audio on one
 * node over a temporary data folder, and a simulated clock moves only when a test steps a frame,
 * so timings can be checked to the frame. Restart tears the tree down and boots again over the
 * same folder, which separates what was written to disk from what was only in memory. The main
 * device, the data folder, the clock and the settings are shared by the process, so their order in
 * setup and teardown matters.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/recording/RecordingAudioDevice.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Settings.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneTree.h"
#include "engine/time/Clock.h"
#include "game/services/ManagerAudio.h"
#include "game/services/SoundBank.h"
#include "game/storage/ManagerStorage.h"

using engine::audio::AudioDevice;
using engine::audio::recording::RecordingAudioDevice;
using engine::platform::FileSystem;
using engine::platform::Settings;
using engine::scene::Handle;
using engine::scene::Node;
using engine::scene::SceneTree;
using engine::time::Clock;
using game::ManagerAudio;
using game::ManagerStorage;
using game::SoundBank;
using Sfx = ManagerAudio::SoundEffectTypes;

namespace {

constexpr int MUSIC = ManagerAudio::MUSIC_CHANNEL;
constexpr int EFFECTS = ManagerAudio::SOUND_EFFECTS_CHANNEL;

// The services as the app runs them: storage and audio on a persistent node, over a data folder
// that outlives one run of them, so a "restart" reads the settings file back from disk.
class ManagerAudioTest : public ::testing::Test {
protected:
    // The data folder and the device have to be in place before Boot, because the first frame in
    // there already reads the settings and sets volumes.
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "maq-audio-XXXXXX").string();
        dataFolder = mkdtemp(pattern.data());
        FileSystem::SetDataFolder(dataFolder);
        AudioDevice::SetMain(&device);
        Boot();
    }
    // The tree goes first, while the device and the folder its components use still exist. Only
    // then is the device unhooked, as it is a member that dies with the fixture, and the folder
    // deleted.
    void TearDown() override {
        tree.reset();
        AudioDevice::SetMain(nullptr);
        // With an error code the removal does not throw, so a leftover file cannot turn a passed
        // test into a failed one.
        std::error_code ec;
        std::filesystem::remove_all(dataFolder, ec);
        FileSystem::SetDataFolder("");
    }
    // Starts the clock from zero for each run and adds storage before audio. Also used by Restart,
    // so it must not touch the data folder.
    void Boot() {
        Clock::Main().Reset();
        tree = std::make_unique<SceneTree>();
        Node& services = tree->SceneRoot().CreateChild("Services");
        services.AddComponent<ManagerStorage>();
        audio = &services.AddComponent<ManagerAudio>();
        Frame();  // the first frame applies the settings
    }
    // Ends the run and starts a new one over the same data folder.
    void Restart() {
        tree.reset();
        device.ClearCalls();
        // The store is asked for once while the folder points somewhere else, and then the folder
        // is set back. The next access therefore has to load the real file instead of answering
        // from memory.
        std::string elsewhere = dataFolder + "/elsewhere";
        FileSystem::SetDataFolder(elsewhere);
        Settings::Default();  // drops what the store held in memory
        FileSystem::SetDataFolder(dataFolder);
        Boot();
    }
    void Frame() {
        Clock::Main().Advance(1.0 / 60.0);
        tree->Step();
    }
    std::string PlayedOn(int channel) { return device.ClipName(device.ClipOn(channel)); }

    std::string dataFolder;
    // Declared before the tree, so it is destroyed after it.
    RecordingAudioDevice device;
    std::unique_ptr<SceneTree> tree;
    ManagerAudio* audio = nullptr;
};

TEST_F(ManagerAudioTest, TheFirstRunStoresAndAppliesTheDefaults) {
    EXPECT_EQ(ManagerAudio::Instance, audio);
    EXPECT_TRUE(audio->GetNode().IsPersistent());
    Settings& store = Settings::Default();
    // The fallback of -1 is not a possible default, so getting 0.5 or 0 shows that the value was
    // really stored.
    EXPECT_EQ(store.GetFloat("MusicVolume", -1), 0.5f);
    EXPECT_EQ(store.GetFloat("SoundVolume", -1), 0.5f);
    EXPECT_EQ(store.GetInt("Mute", -1), 0);
    EXPECT_EQ(audio->GetVolumeMusic(), 0.5f);
    EXPECT_EQ(audio->GetVolumeSoundEffects(), 0.5f);
    EXPECT_FALSE(audio->GetMute());
    EXPECT_EQ(device.VolumeOn(MUSIC), 0.5f);
    EXPECT_EQ(device.VolumeOn(EFFECTS), 0.5f);
}

TEST_F(ManagerAudioTest, ASecondCopyDestroysItsOwnNodeAndTheFirstKeepsItsState) {
    // Values that differ from the defaults, so a second copy that reset the first would be
    // noticed.
    audio->SetMute(true);
    audio->SetVolumeMusic(0.3f);
    Node& again = tree->SceneRoot().CreateChild("Services");
    again.AddComponent<ManagerAudio>();
    // The handle turns false once its node is gone, where a plain pointer would dangle.
    Handle<Node> second(&again);
    Frame();
    EXPECT_FALSE(second);
    EXPECT_EQ(ManagerAudio::Instance, audio);
    EXPECT_TRUE(audio->GetMute());
    EXPECT_EQ(audio->GetVolumeMusic(), 0.3f);
}

TEST_F(ManagerAudioTest, EveryEffectPlaysItsOwnClipAndReturnsItsLength) {
    for (int i = 0; i < static_cast<int>(Sfx::TOTAL); ++i) {
        auto type = static_cast<Sfx>(i);
        EXPECT_EQ(audio->PlaySound(type), SoundBank::Length(type)) << SoundBank::Name(type);
        EXPECT_EQ(PlayedOn(EFFECTS), SoundBank::Name(type));
        EXPECT_FALSE(device.LoopOn(EFFECTS));
    }
    // The name and length of a clip are known without its samples; those are made only when a
    // device asks for them.
    EXPECT_FALSE(device.IsClipMade(device.ClipOn(EFFECTS))) << "a silent device never synthesises";
}

TEST_F(ManagerAudioTest, ADeviceSetLaterGetsItsOwnClipsAndTheVolumes) {
    // A local device: the main one has to be put back at the end of the test, before this one goes
    // out of scope.
    RecordingAudioDevice speakers;
    AudioDevice::SetMain(&speakers);
    audio->PlaySound(Sfx::Click1);
    EXPECT_EQ(speakers.ClipName(speakers.ClipOn(EFFECTS)), "Click1");
    // Both volumes arrive on the new device although only an effect was played on it.
    EXPECT_EQ(speakers.VolumeOn(EFFECTS), 0.5f);
    EXPECT_EQ(speakers.VolumeOn(MUSIC), 0.5f);
    AudioDevice::SetMain(&device);
}

TEST_F(ManagerAudioTest, ANewEffectCutsThePreviousOneAndTheMusicPlaysOn) {
    audio->PlayMusic(ManagerAudio::MusicType::Soundtrack1);
    audio->PlaySound(Sfx::Print);
    Frame();
    ASSERT_TRUE(device.IsPlaying(EFFECTS));
    audio->PlaySound(Sfx::Click1);
    EXPECT_EQ(PlayedOn(EFFECTS), "Click1");
    EXPECT_TRUE(device.IsPlaying(EFFECTS));
    // The record keeps both plays, even though the second cut the first short.
    ASSERT_EQ(device.PlaysOn(EFFECTS).size(), 2u);
    EXPECT_EQ(PlayedOn(MUSIC), "Soundtrack1");
    EXPECT_TRUE(device.LoopOn(MUSIC));
    EXPECT_TRUE(device.IsPlaying(MUSIC));
    // Still one play: the music went on and was not started again.
    EXPECT_EQ(device.PlaysOn(MUSIC).size(), 1u);
}

TEST_F(ManagerAudioTest, SoundsInOrderStartEachInTheFirstFrameAfterThePreviousLengthAndHoldWhilePaused) {
    for (bool pauseInBetween : {false, true}) {
        device.ClearCalls();
        // Time is taken from the scaled clock, so a time scale of 0 holds both the waiting and the
        // due time.
        const double start = Clock::Main().TimePrecise();
        audio->PlaySoundsInOrder({Sfx::Print, Sfx::MoneyReceive});
        ASSERT_EQ(device.PlaysOn(EFFECTS).size(), 1u) << "the first sound starts at once";
        EXPECT_EQ(PlayedOn(EFFECTS), "Print");

        const double due = start + SoundBank::Length(Sfx::Print);
        double previousFrameTime = start;
        int pausedFrames = 0;
        while (device.PlaysOn(EFFECTS).size() < 2) {
            // Ends the loop with a message if the second sound is more than a second late.
            ASSERT_LT(Clock::Main().TimePrecise(), due + 1.0) << "the second sound never came";
            previousFrameTime = Clock::Main().TimePrecise();
            // In the second pass, once half a second has gone by, the clock is stopped for 120
            // frames and then runs on. The due time stays the same, because paused frames add
            // nothing to it.
            bool pauseNow = pauseInBetween && previousFrameTime > start + 0.5 && pausedFrames < 120;
            Clock::Main().SetTimeScale(pauseNow ? 0.0f : 1.0f);
            if (pauseNow) ++pausedFrames;
            Frame();
        }
        const auto second = device.PlaysOn(EFFECTS)[1];
        EXPECT_EQ(device.ClipName(second.clip), "MoneyReceive");
        // Together these two pin the sound to one frame: the frame it started in is at or past the
        // due time, the frame before was not yet there.
        EXPECT_GE(second.time, due);
        EXPECT_LT(previousFrameTime, due);
        EXPECT_EQ(pausedFrames, pauseInBetween ? 120 : 0);
        // 90 frames are 1.5 seconds, the longest an effect may be, so the wait after the last
        // sound is over as well and the routine should be gone.
        for (int i = 0; i < 90; ++i) Frame();
        EXPECT_EQ(device.PlaysOn(EFFECTS).size(), 2u);
        EXPECT_EQ(tree->RoutineCount(), 0u);
    }
}

TEST_F(ManagerAudioTest, SoundsInOrderReadTheListAsTheyGoAndAnEmptyListEndsAtOnce) {
    audio->PlaySoundsInOrder(std::vector<Sfx>{});
    Frame();
    EXPECT_TRUE(device.PlaysOn(EFFECTS).empty());
    EXPECT_EQ(tree->RoutineCount(), 0u);

    // Passed as a shared list, which the routine reads again after each sound. It sees an entry
    // appended later, where a copy taken at the start would not.
    auto list = std::make_shared<std::vector<Sfx>>(std::vector<Sfx>{Sfx::Click2});
    audio->PlaySoundsInOrder(list);
    list->push_back(Sfx::Help);  // added while the first sound plays
    for (int i = 0; i < 30; ++i) Frame();
    ASSERT_EQ(device.PlaysOn(EFFECTS).size(), 2u);
    EXPECT_EQ(PlayedOn(EFFECTS), "Help");
}

TEST_F(ManagerAudioTest, MuteAndVolumesSurviveARestart) {
    audio->SetVolumeMusic(0.2f);
    audio->SetVolumeSoundEffects(0.8f);
    audio->SetMute(true);
    // Mute brings the channel to 0 without changing the stored volume, which is why 0.2 and 0.8
    // are still there after the restart and after unmuting.
    EXPECT_EQ(device.VolumeOn(MUSIC), 0.0f);
    EXPECT_EQ(device.VolumeOn(EFFECTS), 0.0f);

    Restart();
    EXPECT_TRUE(audio->GetMute());
    EXPECT_EQ(audio->GetVolumeMusic(), 0.2f);
    EXPECT_EQ(audio->GetVolumeSoundEffects(), 0.8f);
    EXPECT_EQ(device.VolumeOn(MUSIC), 0.0f);

    audio->SetMute(false);
    EXPECT_FLOAT_EQ(device.VolumeOn(MUSIC), 0.2f);
    EXPECT_FLOAT_EQ(device.VolumeOn(EFFECTS), 0.8f);
    Restart();
    EXPECT_FALSE(audio->GetMute());
    EXPECT_FLOAT_EQ(device.VolumeOn(EFFECTS), 0.8f);
}

TEST_F(ManagerAudioTest, TheMuteToggleFlipsEachSourceAndStoresTheMusicOne) {
    // Now music is unmuted and effects are muted. The toggle flips each on its own, to muted and
    // unmuted, and stores 1 because the music is the one that counts; the second toggle reverses
    // all three.
    audio->audioSoundEffects.SetMute(true);  // sources that differ
    audio->SetMute();
    EXPECT_TRUE(audio->GetMute());
    EXPECT_FALSE(audio->audioSoundEffects.GetMute());
    EXPECT_EQ(Settings::Default().GetInt("Mute", -1), 1);
    audio->SetMute();
    EXPECT_FALSE(audio->GetMute());
    EXPECT_TRUE(audio->audioSoundEffects.GetMute());
    EXPECT_EQ(Settings::Default().GetInt("Mute", -1), 0);
}

TEST_F(ManagerAudioTest, ValuesWithoutAClipRaiseAndPlayNothing) {
    // Gives the channel a clip first, so that the checks at the end can tell that a refused value
    // left it in place.
    audio->PlaySound(Sfx::Popup);
    device.ClearCalls();
    // The end marker, a value below the range and one far above it.
    const Sfx effects[] = {Sfx::TOTAL, static_cast<Sfx>(-1), static_cast<Sfx>(40)};
    for (Sfx bad : effects) {
        try {
            audio->PlaySound(bad);
            ADD_FAILURE() << "no error for " << static_cast<int>(bad);
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "!!! ERRO !!! ManagerAudio - Som inexistente");
        }
    }
    EXPECT_THROW(audio->PlayMusic(ManagerAudio::MusicType::TOTAL), std::runtime_error);
    // The value is refused before anything reaches the device, so nothing was stopped or replaced
    // either.
    EXPECT_TRUE(device.Calls().empty());
    EXPECT_EQ(PlayedOn(EFFECTS), "Popup");
    EXPECT_EQ(audio->audioSoundEffects.clip, audio->popup);
}

}  // namespace
