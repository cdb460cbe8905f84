#pragma once

#include <string>

#include "engine/audio/PcmBuffer.h"
#include "engine/platform/Result.h"
#include "game/services/ManagerAudio.h"

namespace game {

// The game's sounds, synthesised by our own code: a cheerful looping soundtrack and the twelve
// effects, 16-bit mono at SAMPLE_RATE.
class SoundBank {
public:
    static constexpr int SAMPLE_RATE = 44100;
    // The soundtrack: 16 bars of 4/4 at 124 beats per minute, a whole number of eighth notes long.
    static constexpr int SOUNDTRACK_BARS = 16;
    static constexpr double SOUNDTRACK_BPM = 124.0;

    // Lengths in seconds, exactly those of the made sounds, known without making them.
    // Each raises "!!! ERRO !!! ManagerAudio - Som inexistente" for TOTAL (and so do the others below).
    static float Length(ManagerAudio::SoundEffectTypes type);
    static float Length(ManagerAudio::MusicType type);
    // The value's name ("Back", "Print", "Soundtrack1").
    static std::string Name(ManagerAudio::SoundEffectTypes type);
    static std::string Name(ManagerAudio::MusicType type);

    // Synthesised now (tens of milliseconds for the soundtrack: callers make it once).
    static engine::audio::PcmBuffer MakeEffect(ManagerAudio::SoundEffectTypes type);
    static engine::audio::PcmBuffer MakeMusic(ManagerAudio::MusicType type);

    // Writes the thirteen sounds as NAME.wav into `folder`, created with its parents if missing.
    static engine::platform::Status ExportWav(const std::string& folder);
};

}  // namespace game
