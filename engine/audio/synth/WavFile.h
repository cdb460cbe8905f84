#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/PcmBuffer.h"
#include "engine/platform/Result.h"

namespace engine::audio::synth {

// RIFF WAVE files of 16-bit PCM, for looking at and listening to generated clips.
class WavFile {
public:
    static std::vector<std::uint8_t> Encode(const PcmBuffer& pcm);
    // Writes atomically through the platform's file access.
    static platform::Status Write(const std::string& path, const PcmBuffer& pcm);
};

}  // namespace engine::audio::synth
