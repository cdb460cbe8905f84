/*
 * Plays clips through SDL_mixer and remembers per channel what was asked, so requests made before
 * Open still count. Play, Stop and SetVolume update `channels` first and touch the mixer only
 * while `open` is set. ChunkFor converts a clip on its first audible use, to the format Open read
 * back from the mixer. The chunks therefore belong to one opening of the output, and Close frees
 * them.
 */
#include "engine/audio/sdl/SdlMixerAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstring>

namespace engine::audio::sdl {

namespace {

// Maps 0..1 to the mixer's integer scale: with a maximum of 128, 0.5 becomes 64.
int MixerVolume(float volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }

}  // namespace

SdlMixerAudioDevice::~SdlMixerAudioDevice() { Close(); }

platform::Status SdlMixerAudioDevice::Open() {
    if (open) return platform::Success();
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            return platform::Status::Failure(std::string("no audio output: ") + SDL_GetError());
        }
        // Records that this object started the subsystem, so it shuts down only what it started.
        initialisedAudio = true;
    }
    if (Mix_OpenAudio(OUTPUT_RATE, AUDIO_S16SYS, OUTPUT_CHANNELS, OUTPUT_BUFFER_FRAMES) != 0) {
        // The text is copied before the quit below, which could replace SDL's current error.
        std::string reason = std::string("the audio output did not open: ") + Mix_GetError();
        if (initialisedAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        initialisedAudio = false;
        return platform::Status::Failure(std::move(reason));
    }
    int frequency = 0;
    Uint16 format = 0;
    int channelCount = 0;
    // The real output settings are read back because ChunkFor converts to them.
    Mix_QuerySpec(&frequency, &format, &channelCount);
    outputRate = frequency;
    outputFormat = format;
    outputChannels = channelCount;
    Mix_AllocateChannels(CHANNELS);
    // Must be set before the loop, since Play returns early while `open` is false.
    open = true;

    for (int channel = 0; channel < CHANNELS; ++channel) {
        auto& state = channels[channel];
        Mix_Volume(channel, MixerVolume(state.volume));
        // One-shots asked for while closed are not replayed, as their moment has passed.
        if (state.wanted && state.loop) Play(channel, state.clip, true, state.volume);
    }
    return platform::Success();
}

void SdlMixerAudioDevice::Close() {
    if (open) {
        // -1 halts all channels. This comes before FreeChunks because a playing channel still
        // reads the clip bytes.
        Mix_HaltChannel(-1);
        FreeChunks();
        Mix_CloseAudio();
        open = false;
    }
    if (initialisedAudio) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        initialisedAudio = false;
    }
}

void SdlMixerAudioDevice::FreeChunks() {
    for (auto& c : converted)
        if (c.chunk) Mix_FreeChunk(c.chunk);  // the bytes are ours: QuickLoad chunks do not own them
    // Also forgets the `done` flags, so clips are converted afresh after another Open.
    converted.clear();
}

Mix_Chunk* SdlMixerAudioDevice::ChunkFor(ClipId clip) {
    if (!open || !HasClip(clip)) return nullptr;
    // Growing moves the entries, but a moved vector keeps its heap buffer, so existing chunks
    // still point at their bytes.
    if (static_cast<std::size_t>(clip) > converted.size()) converted.resize(static_cast<std::size_t>(clip));
    Converted& out = converted[clip - 1];
    if (out.done) return out.chunk;
    // Set before the work, so a clip that is empty or fails to convert is not tried again on each
    // Play.
    out.done = true;
    const PcmBuffer* pcm = ClipPcm(clip);
    if (!pcm || pcm->samples.empty()) return nullptr;

    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(pcm->channels), pcm->sampleRate, outputFormat,
                          static_cast<Uint8>(outputChannels), outputRate) < 0)
        return nullptr;
    auto length = static_cast<int>(pcm->samples.size() * sizeof(std::int16_t));
    // SDL converts in place and needs room for the largest intermediate size: 1000 bytes with a
    // `len_mult` of 2 take a 2000-byte buffer.
    out.bytes.assign(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult), 0);
    std::memcpy(out.bytes.data(), pcm->samples.data(), static_cast<std::size_t>(length));
    if (cvt.needed) {
        cvt.len = length;
        cvt.buf = out.bytes.data();
        if (SDL_ConvertAudio(&cvt) != 0) {
            out.bytes.clear();
            return nullptr;
        }
        // Cuts off the scratch space, which would otherwise be played after the sound.
        out.bytes.resize(static_cast<std::size_t>(cvt.len_cvt));
    }
    // The chunk keeps this address, so `bytes` must not be reallocated while the chunk exists.
    out.chunk = Mix_QuickLoad_RAW(out.bytes.data(), static_cast<Uint32>(out.bytes.size()));
    return out.chunk;
}

void SdlMixerAudioDevice::Play(int channel, ClipId clip, bool loop, float volume) {
    if (!ValidChannel(channel)) return;
    auto& state = channels[channel];
    state.clip = HasClip(clip) ? clip : NO_CLIP;
    state.loop = loop;
    state.volume = ClampVolume(volume);
    state.wanted = state.clip != NO_CLIP;
    if (!open) return;
    Mix_HaltChannel(channel);
    Mix_Volume(channel, MixerVolume(state.volume));
    if (!state.wanted) return;
    // The last argument counts repeats: -1 loops without end, 0 plays once.
    if (Mix_Chunk* chunk = ChunkFor(clip)) Mix_PlayChannel(channel, chunk, loop ? -1 : 0);
}

void SdlMixerAudioDevice::Stop(int channel) {
    if (!ValidChannel(channel)) return;
    // Also keeps a loop that was stopped while closed from starting at Open.
    channels[channel].wanted = false;
    if (open) Mix_HaltChannel(channel);
}

void SdlMixerAudioDevice::SetVolume(int channel, float volume) {
    if (!ValidChannel(channel)) return;
    channels[channel].volume = ClampVolume(volume);
    if (open) Mix_Volume(channel, MixerVolume(channels[channel].volume));
}

bool SdlMixerAudioDevice::IsPlaying(int channel) const {
    return open && ValidChannel(channel) && Mix_Playing(channel) != 0;
}

}  // namespace engine::audio::sdl
