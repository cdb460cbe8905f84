/*
 * Logs the calls it receives and works out playback from timestamps instead of producing sound.
 * Play, Stop and SetVolume log first and change channel state afterwards, for valid channels
 * alone, so a call with a bad channel number still shows in the log. Nothing has to be ticked:
 * IsPlaying compares the start time with the clip's length when asked.
 */
#include "engine/audio/recording/RecordingAudioDevice.h"

#include "engine/time/Clock.h"

namespace engine::audio::recording {

void RecordingAudioDevice::Record(CallType type, int channel, ClipId clip, bool loop, float volume) {
    auto& clock = time::Clock::Main();
    calls.push_back(Call{type, clock.TimePrecise(), clock.FrameCount(), channel, clip, loop, volume});
    while (calls.size() > MAX_CALLS) calls.pop_front();
}

// Channel -1 marks an entry that concerns no channel.
void RecordingAudioDevice::OnClipCreated(ClipId clip) { Record(CallType::CreateClip, -1, clip, false, 0.0f); }

void RecordingAudioDevice::Play(int channel, ClipId clip, bool loop, float volume) {
    volume = ClampVolume(volume);
    // The log keeps the clip id as it was asked for, even an unknown one, whereas the channel
    // state below falls back to NO_CLIP.
    Record(CallType::Play, channel, clip, loop, volume);
    if (!ValidChannel(channel)) return;
    auto& state = channels[channel];
    state.clip = HasClip(clip) ? clip : NO_CLIP;
    state.loop = loop;
    state.volume = volume;
    state.stopped = state.clip == NO_CLIP;
    state.startedAt = time::Clock::Main().UnscaledTime();
}

void RecordingAudioDevice::Stop(int channel) {
    Record(CallType::Stop, channel, NO_CLIP, false, 0.0f);
    // Clip, loop flag and volume stay, so ClipOn and LoopOn still answer after a stop.
    if (ValidChannel(channel)) channels[channel].stopped = true;
}

void RecordingAudioDevice::SetVolume(int channel, float volume) {
    volume = ClampVolume(volume);
    Record(CallType::SetVolume, channel, NO_CLIP, false, volume);
    if (ValidChannel(channel)) channels[channel].volume = volume;
}

bool RecordingAudioDevice::IsPlaying(int channel) const {
    if (!ValidChannel(channel)) return false;
    const auto& state = channels[channel];
    if (state.stopped) return false;
    // A looping clip of length 0 has nothing to repeat and counts as not playing.
    if (state.loop) return ClipLength(state.clip) > 0.0f;
    double elapsed = time::Clock::Main().UnscaledTime() - state.startedAt;
    // A 0.5 s clip started at 10.0 is playing at 10.4 and has ended at 10.5.
    return elapsed < ClipLength(state.clip);
}

std::vector<RecordingAudioDevice::Call> RecordingAudioDevice::PlaysOn(int channel) const {
    std::vector<Call> out;
    for (const auto& call : calls)
        if (call.type == CallType::Play && call.channel == channel) out.push_back(call);
    return out;
}

ClipId RecordingAudioDevice::ClipOn(int channel) const {
    return ValidChannel(channel) ? channels[channel].clip : NO_CLIP;
}

bool RecordingAudioDevice::LoopOn(int channel) const { return ValidChannel(channel) && channels[channel].loop; }

float RecordingAudioDevice::VolumeOn(int channel) const {
    return ValidChannel(channel) ? channels[channel].volume : 0.0f;
}

}  // namespace engine::audio::recording
