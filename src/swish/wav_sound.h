#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace tavlora::swish {

// A RIFF WAVE file's sound: its sample format and the sample bytes, as they are in the file.
struct WavSound {
    enum class Format { U8, S16LE, S24LE, S32LE, Float32LE };
    Format format = Format::S16LE;
    std::uint32_t rate = 0;
    std::uint8_t channels = 0;
    std::vector<std::uint8_t> samples;  // whole frames only
};

// Reads the sound from a WAVE file's bytes: uncompressed PCM of 8, 16, 24 or 32 bits, or 32-bit
// float, 1 to 8 channels, plain or in the extensible format. Anything else is no sound.
std::optional<WavSound> readWav(const std::vector<std::uint8_t>& file);

}  // namespace tavlora::swish
