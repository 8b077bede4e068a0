/*
 * Turns the bytes of a RIFF/WAVE file into a WavSound whose samples stay as stored, with no
 * conversion. readWav walks the chunks in file order from byte 12, takes the format from "fmt "
 * and returns at the first "data" chunk, skipping other chunks by their size. A format it does not
 * take, or a walk that ends without sample data, gives nothing.
 */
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

}  // namespace

std::optional<WavSound> readWav(const std::vector<std::uint8_t>& file) {
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 ||
        std::memcmp(file.data() + 8, "WAVE", 4) != 0) {
        return std::nullopt;
    }
    std::optional<WavSound> sound;
    std::uint16_t blockAlign = 0;
    bool haveFormat = false;
    std::size_t at = 12;
    // A whole 8-byte chunk header must remain, which also keeps the subtraction for available from
    // wrapping.
    while (at + 8 <= file.size()) {
        const std::uint8_t* chunk = file.data() + at;
        const std::uint32_t size = le32(chunk + 4);
        const std::size_t body = at + 8;
        const std::size_t available = file.size() - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || size > available) {
                return std::nullopt;
            }
            const std::uint8_t* fmt = file.data() + body;
            std::uint16_t tag = le16(fmt);
            if (tag == kExtensible) {
                if (size < 40) {
                    return std::nullopt;
                }
                tag = le16(fmt + 24);  // the sub-format GUID starts with the format tag
            }
            WavSound s;
            s.channels = static_cast<std::uint8_t>(le16(fmt + 2));
            s.rate = le32(fmt + 4);
            blockAlign = le16(fmt + 12);
            const std::uint16_t bits = le16(fmt + 14);
            // Tests the 16-bit field, not s.channels, which keeps only the low byte: 257 channels
            // would pass there as 1.
            if (le16(fmt + 2) < 1 || le16(fmt + 2) > 8 || s.rate < 1 || s.rate > 384000) {
                return std::nullopt;
            }
            if (tag == kPcm && bits == 8) {
                s.format = WavSound::Format::U8;
            } else if (tag == kPcm && bits == 16) {
                s.format = WavSound::Format::S16LE;
            } else if (tag == kPcm && bits == 24) {
                s.format = WavSound::Format::S24LE;
            } else if (tag == kPcm && bits == 32) {
                s.format = WavSound::Format::S32LE;
            } else if (tag == kFloat && bits == 32) {
                s.format = WavSound::Format::Float32LE;
            } else {
                return std::nullopt;
            }
            // 16-bit stereo must give 2 * 2 = 4. Passing also means blockAlign is not zero, which
            // the remainder taken in the data branch relies on.
            if (blockAlign != s.channels * (bits / 8)) {
                return std::nullopt;
            }
            sound = std::move(s);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                return std::nullopt;  // the format comes first
            }
            // A data chunk cut short by the file's end is played as far as it goes.
            std::size_t bytes = std::min<std::size_t>(size, available);
            // Keeps whole frames only: 1003 bytes at blockAlign 4 become 1000.
            bytes -= bytes % blockAlign;
            if (bytes == 0) {
                return std::nullopt;
            }
            sound->samples.assign(file.begin() + static_cast<std::ptrdiff_t>(body),
                                  file.begin() + static_cast<std::ptrdiff_t>(body + bytes));
            return sound;
        }
        if (size > available) {
            break;
        }
        // A chunk at 12 with size 5 has its body at 20 and the next header at 26.
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    return std::nullopt;
}

}  // namespace tavlora::swish
