/*
 * Builds small WAV files in memory and checks what readWav makes of them: the format, channels and
 * sample bytes of a sound it can play, or no value for the rest. The helpers nest: wave() strings
 * chunks together behind a RIFF header, fmtBody() fills the format chunk, and the numbers go in
 * low byte first. The shipped sound is read from disk as a real example.
 */
#include "swish/wav_sound.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace tavlora::swish {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Low byte first, as RIFF wants it: 22050 is 0x5622 and goes in as 22 56 00 00.
void put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}
void put16(Bytes& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
// The default for claimed stands for the body's true size; any other value is written as it is, to
// make a chunk that lies about its length.
void chunk(Bytes& b, const char* id, const Bytes& body, std::uint32_t claimed = 0xFFFFFFFF) {
    b.insert(b.end(), id, id + 4);
    put32(b, claimed == 0xFFFFFFFF ? static_cast<std::uint32_t>(body.size()) : claimed);
    b.insert(b.end(), body.begin(), body.end());
    // RIFF chunks start at even offsets. The padding byte is not counted in the size: a body of 3
    // bytes says 3 and takes up 4.
    if (body.size() % 2 == 1) {
        b.push_back(0);
    }
}
Bytes fmtBody(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
    Bytes f;
    put16(f, tag);
    put16(f, channels);
    put32(f, rate);
    // Bytes per second, then bytes per frame: stereo of 16 bits at 8000 gives 32000 and 4.
    put32(f, rate * channels * bits / 8);
    put16(f, static_cast<std::uint16_t>(channels * bits / 8));
    put16(f, bits);
    return f;
}
Bytes wave(const std::vector<std::pair<const char*, Bytes>>& chunks) {
    // The RIFF size stays 0 in every file built here, so these tests also need a reader that does
    // not reject a wrong one.
    Bytes b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    for (const auto& [id, body] : chunks) {
        chunk(b, id, body);
    }
    return b;
}

TEST(WavSound, TheShippedSwishIsSixteenBitMonoAt22050) {
    std::ifstream in(std::string(TAVLORA_SOURCE_DIR) + "/sound/swish.wav", std::ios::binary);
    const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto sound = readWav(file);
    // A file that could not be opened reads as no bytes and stops the test here.
    ASSERT_TRUE(sound.has_value());
    EXPECT_EQ(sound->format, WavSound::Format::S16LE);
    EXPECT_EQ(sound->rate, 22050u);
    EXPECT_EQ(sound->channels, 1);
    // The samples start after 44 bytes: 12 of RIFF header, 8 + 16 of format chunk and 8 of data
    // chunk header. Everything after that must be sound.
    EXPECT_EQ(sound->samples.size(), file.size() - 44);
    EXPECT_EQ(0, std::memcmp(sound->samples.data(), file.data() + 44, 16));
}

TEST(WavSound, EverySampleFormatItPlays) {
    const struct {
        std::uint16_t tag, bits;
        WavSound::Format format;
    } cases[] = {{1, 8, WavSound::Format::U8},
                 {1, 16, WavSound::Format::S16LE},
                 {1, 24, WavSound::Format::S24LE},
                 {1, 32, WavSound::Format::S32LE},
                 {3, 32, WavSound::Format::Float32LE}};
    for (const auto& c : cases) {
        // Whole frames, so that nothing is trimmed and the samples must equal the data: for 24
        // bits, 2 * 24 / 8 * 3 = 18 bytes.
        const Bytes data(static_cast<std::size_t>(2 * c.bits / 8 * 3), 7);  // 3 stereo frames
        const auto sound =
            readWav(wave({{"fmt ", fmtBody(c.tag, 2, 8000, c.bits)}, {"data", data}}));
        ASSERT_TRUE(sound.has_value()) << c.tag << "/" << c.bits;
        EXPECT_EQ(sound->format, c.format);
        EXPECT_EQ(sound->channels, 2);
        EXPECT_EQ(sound->samples, data);
    }
}

TEST(WavSound, TheExtensibleFormatByItsSubFormat) {
    Bytes f = fmtBody(0xFFFE, 1, 44100, 16);
    put16(f, 22);  // extension size
    put16(f, 16);  // valid bits
    put32(f, 4);   // channel mask
    put16(f, 1);   // sub-format: PCM, then the rest of its GUID
    // Fills the sub-format up to 16 bytes and the whole body to 40. The zeros are not the usual
    // tail of the PCM GUID, so the reader has to go by its first two bytes.
    f.resize(f.size() + 14, 0);
    const auto sound = readWav(wave({{"fmt ", f}, {"data", Bytes(4, 1)}}));
    ASSERT_TRUE(sound.has_value());
    EXPECT_EQ(sound->format, WavSound::Format::S16LE);
}

// A reader that forgot the padding after the 3 bytes of LIST would look for the next chunk one
// byte early and miss the format. The 5 data bytes are padded too, and that byte must not turn up
// among the samples.
TEST(WavSound, OtherChunksArePassedOverPaddingAndAll) {
    const auto sound = readWav(wave({{"LIST", Bytes(3, 'x')},  // odd: padded to 4
                                     {"fmt ", fmtBody(1, 1, 8000, 8)},
                                     {"fact", Bytes(4, 0)},
                                     {"data", Bytes(5, 9)}}));
    ASSERT_TRUE(sound.has_value());
    EXPECT_EQ(sound->samples, Bytes(5, 9));
}

TEST(WavSound, ADataChunkCutShortPlaysAsFarAsItGoesInWholeFrames) {
    Bytes b = wave({{"fmt ", fmtBody(1, 2, 8000, 16)}});
    chunk(b, "data", Bytes(10, 3), 4000);  // claims 4000 bytes, holds 10: two whole frames
    const auto sound = readWav(b);
    ASSERT_TRUE(sound.has_value());
    // A frame is 2 channels of 2 bytes, so 10 / 4 gives 2 frames, and the last 2 bytes are
    // dropped.
    EXPECT_EQ(sound->samples.size(), 8u);
}

TEST(WavSound, WhatIsNoSoundItCanPlay) {
    const Bytes pcm = fmtBody(1, 1, 8000, 16);
    // Each case spoils one thing and keeps the rest playable, so that the refusal has one cause:
    // nine channels get 18 bytes, a full frame of 9 * 2.
    const std::vector<std::pair<const char*, Bytes>> cases[] = {
        {{"data", Bytes(4, 1)}, {"fmt ", pcm}},                       // data before its format
        {{"fmt ", fmtBody(2, 1, 8000, 4)}, {"data", Bytes(4, 1)}},    // ADPCM
        {{"fmt ", fmtBody(1, 1, 8000, 12)}, {"data", Bytes(4, 1)}},   // 12-bit
        {{"fmt ", fmtBody(1, 9, 8000, 16)}, {"data", Bytes(18, 1)}},  // nine channels
        {{"fmt ", fmtBody(1, 1, 0, 16)}, {"data", Bytes(4, 1)}},      // no rate
        {{"fmt ", Bytes(8, 0)}, {"data", Bytes(4, 1)}},               // a format too short
        {{"fmt ", pcm}, {"data", Bytes(1, 1)}},                       // less than a frame
        {{"fmt ", pcm}},                                              // no data
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_FALSE(readWav(wave(cases[i])).has_value()) << "case " << i;
    }
    EXPECT_FALSE(readWav(Bytes{}).has_value());
    Bytes notWave = wave({{"fmt ", pcm}, {"data", Bytes(4, 1)}});
    // Bytes 8 to 11 name the kind of RIFF file; the chunks behind them stay good.
    std::memcpy(notWave.data() + 8, "AVI ", 4);
    EXPECT_FALSE(readWav(notWave).has_value());
}

}  // namespace
}  // namespace tavlora::swish
