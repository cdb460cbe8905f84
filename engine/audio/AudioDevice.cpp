/*
 * Keeps the clip table that the backends share and picks the device the game plays on. Both
 * CreateClip forms append to `clips` before calling OnClipCreated, so the new id already resolves
 * inside that hook. PCM handed over directly is normalised at once, while a maker function waits
 * for the first ClipPcm call, which caches its result. Entries are not removed, so an id stays
 * valid as long as its device.
 */
#include "engine/audio/AudioDevice.h"

#include <cmath>

#include "engine/audio/recording/RecordingAudioDevice.h"

namespace engine::audio {

namespace {

AudioDevice* mainDevice = nullptr;

}  // namespace

AudioDevice::AudioDevice() {
    static std::uint64_t nextSerial = 1;
    serial = nextSerial++;
}

AudioDevice& AudioDevice::Main() {
    if (mainDevice) return *mainDevice;
    static recording::RecordingAudioDevice silent;
    return silent;
}

void AudioDevice::SetMain(AudioDevice* device) { mainDevice = device; }

PcmBuffer AudioDevice::Sanitised(PcmBuffer pcm) {
    // Samples without a usable rate or channel count are dropped before the defaults go in, so
    // they are not played at a made-up speed.
    if (pcm.channels < 1 || pcm.sampleRate < 1) pcm.samples.clear();
    if (pcm.channels < 1) pcm.channels = 1;
    if (pcm.sampleRate < 1) pcm.sampleRate = 44100;
    // Five samples in stereo give 5 / 2 = 2 frames, so the buffer shrinks to 4 samples.
    pcm.samples.resize(pcm.Frames() * static_cast<std::size_t>(pcm.channels));  // whole frames only
    return pcm;
}

ClipId AudioDevice::CreateClip(const std::string& name, PcmBuffer pcm) {
    Clip clip;
    clip.name = name;
    clip.pcm = Sanitised(std::move(pcm));
    clip.seconds = clip.pcm->Seconds();
    clips.push_back(std::move(clip));
    auto id = static_cast<ClipId>(clips.size());
    OnClipCreated(id);
    return id;
}

ClipId AudioDevice::CreateClip(const std::string& name, float seconds, std::function<PcmBuffer()> make) {
    Clip clip;
    clip.name = name;
    clip.seconds = seconds > 0.0f ? seconds : 0.0f;
    clip.make = std::move(make);
    // Without a maker the clip counts as made and empty, so ClipPcm does not call an empty
    // function; its length is then 0 whatever `seconds` was.
    if (!clip.make) clip.pcm = PcmBuffer{};
    clips.push_back(std::move(clip));
    auto id = static_cast<ClipId>(clips.size());
    OnClipCreated(id);
    return id;
}

bool AudioDevice::HasClip(ClipId clip) const { return clip >= 1 && static_cast<std::size_t>(clip) <= clips.size(); }

float AudioDevice::ClipLength(ClipId clip) const {
    if (!HasClip(clip)) return 0.0f;
    const Clip& c = clips[clip - 1];
    // The announced length gives way to the real one once the samples exist, so the result can
    // change after ClipPcm.
    return c.pcm ? c.pcm->Seconds() : c.seconds;
}

const std::string& AudioDevice::ClipName(ClipId clip) const {
    static const std::string none;
    return HasClip(clip) ? clips[clip - 1].name : none;
}

const PcmBuffer* AudioDevice::ClipPcm(ClipId clip) {
    if (!HasClip(clip)) return nullptr;
    Clip& c = clips[clip - 1];
    if (!c.pcm) {
        c.pcm = Sanitised(c.make());
        // Releases whatever the maker captured; with `pcm` set it is not needed again.
        c.make = nullptr;
    }
    return &*c.pcm;
}

bool AudioDevice::IsClipMade(ClipId clip) const { return HasClip(clip) && clips[clip - 1].pcm.has_value(); }

float AudioDevice::ClampVolume(float volume) {
    // NaN fails both comparisons below and would pass through unchanged.
    if (std::isnan(volume)) return 0.0f;
    return volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
}

}  // namespace engine::audio
