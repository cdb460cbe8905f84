#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/platform/Result.h"

struct Mix_Chunk;

namespace engine::audio::sdl {

// The speakers, through SDL_mixer: every clip becomes a Mix_Chunk converted to the output's format,
// every channel a mixer channel. The output can be opened later than the clips are made (a browser
// allows sound only after the first user gesture): until Open succeeds the device is silent, and
// a looping clip asked for meanwhile starts when the output opens. Open failing (no sound card,
// a refused device) leaves the device silent and working.
class SdlMixerAudioDevice : public AudioDevice {
public:
    static constexpr int OUTPUT_RATE = 44100;
    static constexpr int OUTPUT_CHANNELS = 2;
    static constexpr int OUTPUT_BUFFER_FRAMES = 1024;

    SdlMixerAudioDevice() = default;
    ~SdlMixerAudioDevice() override;

    // Opens the audio output (initialising SDL's audio subsystem if needed). A failure with a reason when
    // there is none. Harmless when already open.
    platform::Status Open();
    bool IsOpen() const { return open; }
    void Close();

    void Play(int channel, ClipId clip, bool loop, float volume) override;
    void Stop(int channel) override;
    void SetVolume(int channel, float volume) override;
    bool IsPlaying(int channel) const override;

private:
    struct Converted {
        std::vector<std::uint8_t> bytes;  // in the output's format; the chunk points into it
        Mix_Chunk* chunk = nullptr;
        bool done = false;
    };
    struct ChannelState {
        ClipId clip = NO_CLIP;
        bool loop = false;
        bool wanted = false;  // asked to play (a looping clip is restarted when the output opens)
        float volume = 1.0f;
    };

    // The clip in the output's format, converted on first use (null when it has no samples).
    Mix_Chunk* ChunkFor(ClipId clip);
    void FreeChunks();

    bool open = false;
    bool initialisedAudio = false;
    int outputRate = 0;
    std::uint16_t outputFormat = 0;
    int outputChannels = 0;
    std::vector<Converted> converted;  // index = ClipId - 1
    std::array<ChannelState, CHANNELS> channels{};
};

}  // namespace engine::audio::sdl
