/*
 * Builds a WAV file in memory, a 44-byte header and then the samples in little-endian order, and
 * hands the bytes to the platform layer to be written.
 */
#include "engine/audio/synth/WavFile.h"

#include "engine/platform/FileSystem.h"

namespace engine::audio::synth {

namespace {

// Chunk tags are exactly four characters, which is why "fmt " carries a trailing space.
void PutText(std::vector<std::uint8_t>& out, const char* text) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(text[i]));
}

void PutLittle(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xffu));
}

}  // namespace

std::vector<std::uint8_t> WavFile::Encode(const PcmBuffer& pcm) {
    const auto channels = static_cast<std::uint32_t>(pcm.channels > 0 ? pcm.channels : 1);
    const auto rate = static_cast<std::uint32_t>(pcm.sampleRate > 0 ? pcm.sampleRate : 44100);
    const auto dataBytes = static_cast<std::uint32_t>(pcm.samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutText(out, "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36. One second of mono at 44100 Hz has 88200 data bytes, so 88236
    // is written here.
    PutLittle(out, 36 + dataBytes, 4);
    PutText(out, "WAVE");
    PutText(out, "fmt ");
    PutLittle(out, 16, 4);
    PutLittle(out, 1, 2);  // integer PCM
    PutLittle(out, channels, 2);
    PutLittle(out, rate, 4);
    PutLittle(out, rate * channels * 2, 4);
    PutLittle(out, channels * 2, 2);
    PutLittle(out, 16, 2);
    PutText(out, "data");
    PutLittle(out, dataBytes, 4);
    for (std::int16_t s : pcm.samples) PutLittle(out, static_cast<std::uint16_t>(s), 2);
    return out;
}

platform::Status WavFile::Write(const std::string& path, const PcmBuffer& pcm) {
    return platform::FileSystem::WriteFileAtomic(path, Encode(pcm));
}

}  // namespace engine::audio::synth
