// The data files that ship beside the program.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "scores/high_score_file.h"
#include "temp_folder.h"
#include "timetext/time_text.h"

namespace tavlora::scores {
namespace {

const std::filesystem::path kSource = TAVLORA_SOURCE_DIR;

TEST(ShippedTable, HoldsFiveOrderedPositiveTimesAndBlankFiller) {
    const HighScoreTable table = HighScoreFile(kSource).readAll();
    // Starting from 0 lets the one strict comparison demand both a positive first time and no ties
    // between neighbours.
    std::int32_t previous = 0;
    for (int n = 1; n <= kRecordCount; ++n) {
        const timetext::TimeTextCount time = timetext::formatTimeIntoSeconds(table[n - 1].score());
        ASSERT_TRUE(time.ok()) << time.message();
        EXPECT_GT(time.value(), previous) << "record " << n << " slower than the one above";
        EXPECT_EQ(table[n - 1].score(),
                  fixedWidth(timetext::formatSecondsIntoTime(time.value()), 25))
            << "a time text as the game writes it";
        EXPECT_NE(table[n - 1].name(), std::string(20, ' '));
        previous = time.value();
    }
    const std::string bytes = testing::readBytes(highScorePath(kSource));
    ASSERT_EQ(bytes.size(), 450U);
    for (int n = 1; n <= kRecordCount; ++n) {
        // A 90-byte slot is a 45-byte record and 45 bytes of filler; the filler of slot 2, for
        // one, starts at 90 + 45 = 135.
        EXPECT_EQ(bytes.substr((n - 1) * 90 + 45, 45), std::string(45, ' ')) << "slot " << n;
    }
}

std::uint32_t little32(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        // Through unsigned char first: a plain char may be signed, and a byte such as 0xFF would
        // then widen to 0xFFFFFFFF and spoil the bits of the other bytes.
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])) << (8 * i);
    }
    return v;
}

std::uint16_t little16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8U);
}

// A plain 44-byte PCM header: the form every Qt 6 sound decoder reads.
TEST(ShippedSound, IsAShortPlain16BitPcmWaveWithoutLeadingSilence) {
    const std::string wav = testing::readBytes(kSource / "sound" / "swish.wav");
    ASSERT_GE(wav.size(), 44U);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(little32(wav, 16), 16U) << "plain fmt chunk";
    EXPECT_EQ(little16(wav, 20), 1U) << "PCM";
    const std::uint16_t channels = little16(wav, 22);
    const std::uint32_t rate = little32(wav, 24);
    EXPECT_EQ(little16(wav, 34), 16U) << "16-bit samples";
    EXPECT_EQ(wav.substr(36, 4), "data");
    const std::uint32_t dataBytes = little32(wav, 40);
    // The samples must fill the rest of the file exactly, with no further chunk after them.
    ASSERT_EQ(wav.size(), 44U + dataBytes);
    // Two bytes a sample: 8820 bytes of one channel at 44100 a second would last 8820 / 88200 =
    // 0.1 seconds.
    const double seconds = static_cast<double>(dataBytes) / (2.0 * channels * rate);
    EXPECT_LT(seconds, 0.25);
    EXPECT_GT(seconds, 0.05);
    // Something audible within the first millisecond.
    int loudest = 0;
    // 2 * rate / 1000 bytes are a millisecond of one channel: at 44100 that is 88 bytes, or 44
    // samples.
    for (std::size_t i = 44; i < 44 + 2 * rate / 1000; i += 2) {
        // The cast gives the sample its sign back: 0xFFFF is the faint -1, not 65535.
        loudest = std::max(loudest, std::abs(static_cast<std::int16_t>(little16(wav, i))));
    }
    EXPECT_GT(loudest, 0);
}

}  // namespace
}  // namespace tavlora::scores
