#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine::audio::recording {

// A silent device that records every call with the game time it happened at (tests read it).
// A channel counts as playing from Play until Stop, or until the clip's length has passed on the
// unscaled clock (real playback is not paused by the game's time scale); a looping clip plays on.
class RecordingAudioDevice : public AudioDevice {
public:
    static constexpr std::size_t MAX_CALLS = 10000;

    enum class CallType { CreateClip, Play, Stop, SetVolume };
    struct Call {
        CallType type;
        double time;  // game time (Clock::Main().TimePrecise())
        std::uint64_t frame;
        int channel;
        ClipId clip;
        bool loop;
        float volume;
    };

    void Play(int channel, ClipId clip, bool loop, float volume) override;
    void Stop(int channel) override;
    void SetVolume(int channel, float volume) override;
    bool IsPlaying(int channel) const override;

    // Calls in order, the oldest dropped beyond MAX_CALLS.
    const std::deque<Call>& Calls() const { return calls; }
    // Just the Play calls on one channel.
    std::vector<Call> PlaysOn(int channel) const;
    void ClearCalls() { calls.clear(); }

    // What the channel holds now (the last clip played, even after it ended).
    ClipId ClipOn(int channel) const;
    bool LoopOn(int channel) const;
    float VolumeOn(int channel) const;

protected:
    void OnClipCreated(ClipId clip) override;

private:
    struct ChannelState {
        ClipId clip = NO_CLIP;
        bool loop = false;
        bool stopped = true;
        float volume = 1.0f;
        double startedAt = 0.0;  // unscaled clock
    };
    void Record(CallType type, int channel, ClipId clip, bool loop, float volume);

    std::deque<Call> calls;
    std::array<ChannelState, CHANNELS> channels{};
};

}  // namespace engine::audio::recording
