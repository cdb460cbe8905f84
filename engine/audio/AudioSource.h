#pragma once

#include "engine/audio/AudioDevice.h"

namespace engine::audio {

// A player of one clip at a time on one channel of the main device, with its own volume, loop and
// mute flag. Muting silences the channel but leaves the clip running, so unmuting is heard at once.
class AudioSource {
public:
    explicit AudioSource(int channel) : channel(channel) {}

    int Channel() const { return channel; }

    ClipId clip = NO_CLIP;
    bool loop = false;

    // Starts `clip` from its beginning (cutting what this source played).
    void Play();
    void Stop();
    bool IsPlaying() const;
    // Length of the current clip in seconds.
    float ClipLength() const;

    float GetVolume() const { return volume; }
    void SetVolume(float newVolume);
    bool GetMute() const { return mute; }
    void SetMute(bool isMuted);

private:
    float Audible() const { return mute ? 0.0f : volume; }

    int channel;
    float volume = 1.0f;
    bool mute = false;
};

}  // namespace engine::audio
