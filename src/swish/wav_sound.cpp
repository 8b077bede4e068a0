#include "swish/wav_sound.h"

#include <algorithm>
#include <cstring>

namespace tavlora::swish {

namespace {

// Built byte by byte, so neither the host's byte order nor the alignment of p matters; p[3] is
// widened first because a value of 0x80 or more shifted by 24 would not fit an int.
std::uint32_t le32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kFloat = 3;
constexpr std::uint16_t kExtensible = 0xFFFE;

// The sample format of a format tag and its bits per sample; nothing for one the game cannot play.
std::optional<WavSound::Format> sampleFormat(std::uint16_t tag, std::uint16_t bits) {
    if (tag == kPcm && bits == 8) {
        return WavSound::Format::U8;
    }
    if (tag == kPcm && bits == 16) {
        return WavSound::Format::S16LE;
    }
    if (tag == kPcm && bits == 24) {
        return WavSound::Format::S24LE;
    }
    if (tag == kPcm && bits == 32) {
        return WavSound::Format::S32LE;
    }
    if (tag == kFloat && bits == 32) {
        return WavSound::Format::Float32LE;
    }
    return std::nullopt;
}

// What a "fmt " chunk says: the sound without its samples, and the bytes of one frame.
struct FormatChunk {
    WavSound sound;
    std::uint16_t blockAlign = 0;
};

// The "fmt " chunk's size bytes at fmt, all in the file; nothing when they describe no sound the
// game can play.
std::optional<FormatChunk> readFormat(const std::uint8_t* fmt, std::uint32_t size) {
    if (size < 16) {
        return std::nullopt;
    }
    std::uint16_t tag = le16(fmt);
    if (tag == kExtensible) {
        if (size < 40) {
            return std::nullopt;
        }
        tag = le16(fmt + 24);  // the sub-format GUID starts with the format tag
    }
    FormatChunk chunk;
    WavSound& s = chunk.sound;
    s.channels = static_cast<std::uint8_t>(le16(fmt + 2));
    s.rate = le32(fmt + 4);
    chunk.blockAlign = le16(fmt + 12);
    const std::uint16_t bits = le16(fmt + 14);
    if (le16(fmt + 2) < 1 || le16(fmt + 2) > 8 || s.rate < 1 || s.rate > 384000) {
        return std::nullopt;
    }
    const std::optional<WavSound::Format> format = sampleFormat(tag, bits);
    if (!format || chunk.blockAlign != s.channels * (bits / 8)) {
        return std::nullopt;
    }
    s.format = *format;
    return chunk;
}

// The sound with the whole frames of the "data" chunk of size bytes that starts at body: a chunk
// cut short by the file's end is played as far as it goes. Nothing when not one frame is there.
std::optional<WavSound> withSamples(FormatChunk format, const std::vector<std::uint8_t>& file,
                                    std::size_t body, std::uint32_t size) {
    std::size_t bytes = std::min<std::size_t>(size, file.size() - body);
    bytes -= bytes % format.blockAlign;
    if (bytes == 0) {
        return std::nullopt;
    }
    format.sound.samples.assign(file.begin() + static_cast<std::ptrdiff_t>(body),
                                file.begin() + static_cast<std::ptrdiff_t>(body + bytes));
    return std::move(format.sound);
}

}  // namespace

std::optional<WavSound> readWav(const std::vector<std::uint8_t>& file) {
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 ||
        std::memcmp(file.data() + 8, "WAVE", 4) != 0) {
        return std::nullopt;
    }
    std::optional<FormatChunk> format;
    std::size_t at = 12;
    while (at + 8 <= file.size()) {
        const std::uint8_t* chunk = file.data() + at;
        const std::uint32_t size = le32(chunk + 4);
        const std::size_t body = at + 8;
        const std::size_t available = file.size() - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            format = size > available ? std::nullopt : readFormat(file.data() + body, size);
            if (!format) {
                return std::nullopt;
            }
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!format) {
                return std::nullopt;  // the format comes first
            }
            return withSamples(std::move(*format), file, body, size);
        }
        if (size > available) {
            break;
        }
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    return std::nullopt;
}

}  // namespace tavlora::swish
