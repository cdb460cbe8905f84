/*
 * Forwards playback to whichever device is main at the moment of the call, so a source itself
 * holds just its settings and a channel number.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

namespace engine::audio {

void AudioSource::Play() { AudioDevice::Main().Play(channel, clip, loop, Audible()); }

void AudioSource::Stop() { AudioDevice::Main().Stop(channel); }

bool AudioSource::IsPlaying() const { return AudioDevice::Main().IsPlaying(channel); }

float AudioSource::ClipLength() const { return AudioDevice::Main().ClipLength(clip); }

void AudioSource::SetVolume(float newVolume) {
    volume = std::isnan(newVolume) ? 0.0f : (newVolume < 0.0f ? 0.0f : (newVolume > 1.0f ? 1.0f : newVolume));
    AudioDevice::Main().SetVolume(channel, Audible());
}

void AudioSource::SetMute(bool isMuted) {
    // `volume` is left alone, so unmuting sends the earlier level again.
    mute = isMuted;
    AudioDevice::Main().SetVolume(channel, Audible());
}

}  // namespace engine::audio
