#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/PcmBuffer.h"

namespace engine::audio {

using ClipId = std::int32_t;
constexpr ClipId NO_CLIP = 0;

// The audio output: clips made from PCM samples, played on a fixed set of channels.
// A channel plays one clip at a time; playing another on it cuts the first.
// Backends: sdl/SdlMixerAudioDevice (the speakers) and recording/RecordingAudioDevice (silent, records
// every call for tests; also what plays when there is no output at all).
class AudioDevice {
public:
    static constexpr int CHANNELS = 8;

    AudioDevice();
    virtual ~AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Never the same for two devices of a run (clip ids are only meaningful on their own device).
    std::uint64_t Serial() const { return serial; }

    // The device the game plays on: the one the host set, else a silent recording device.
    static AudioDevice& Main();
    // Not owned; null returns to the silent device. Clips belong to the device that made them,
    // so the host sets the device before the game creates its clips.
    static void SetMain(AudioDevice* device);

    // Makes a clip from PCM samples (kept by the device). Empty or malformed PCM still gives a
    // clip, of length 0, that plays nothing.
    ClipId CreateClip(const std::string& name, PcmBuffer pcm);
    // A clip whose samples are made the first time they are needed (a synthesised sound): until then
    // its length is `seconds`. A device that never sounds (headless) never makes them.
    ClipId CreateClip(const std::string& name, float seconds, std::function<PcmBuffer()> make);
    bool HasClip(ClipId clip) const;
    // Length in seconds; 0 for an unknown clip.
    float ClipLength(ClipId clip) const;
    // Name given at creation; "" for an unknown clip.
    const std::string& ClipName(ClipId clip) const;
    // The samples, made now if they were not yet; null for an unknown clip.
    const PcmBuffer* ClipPcm(ClipId clip);
    bool IsClipMade(ClipId clip) const;

    // Starts `clip` from its beginning on `channel`, once or looping, at `volume` (0 silent .. 1 full).
    // Unknown channels are ignored; an unknown clip stops the channel.
    virtual void Play(int channel, ClipId clip, bool loop, float volume) = 0;
    virtual void Stop(int channel) = 0;
    virtual void SetVolume(int channel, float volume) = 0;
    virtual bool IsPlaying(int channel) const = 0;

protected:
    static bool ValidChannel(int channel) { return channel >= 0 && channel < CHANNELS; }
    static float ClampVolume(float volume);
    // Called after a clip was added (backends prepare their own copy).
    virtual void OnClipCreated(ClipId) {}

private:
    struct Clip {
        std::string name;
        float seconds = 0.0f;
        std::function<PcmBuffer()> make;
        std::optional<PcmBuffer> pcm;
    };
    static PcmBuffer Sanitised(PcmBuffer pcm);
    std::uint64_t serial;
    std::vector<Clip> clips;  // ClipId n is clips[n - 1]
};

}  // namespace engine::audio
