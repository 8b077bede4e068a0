/*
 * Pins down the 45-byte form of a record, 20 bytes of name and then 25 of score: how the
 * constructor and the UTF-8 setter bring text to those widths, and that bytes taken in through
 * fromBytes come out unchanged.
 */
#include <gtest/gtest.h>

#include "scores/high_score_record.h"

namespace tavlora::scores {
namespace {

TEST(HighScoreRecord, FieldsAreCutOrPaddedToTheirWidths) {
    struct Case {
        std::string name;
        std::string score;
        std::string storedName;
        std::string storedScore;
    };
    // Spaces at a name's end cannot be told from the fill: "  padded  " keeps its two leading
    // spaces and becomes 8 characters plus 12 of fill.
    for (const Case& c : {
             Case{"anonymous", "1 min 0 sec", "anonymous" + std::string(11, ' '),
                  "1 min 0 sec" + std::string(14, ' ')},
             Case{"", "", std::string(20, ' '), std::string(25, ' ')},
             Case{"abcdefghijklmnopqrstuvwxyz", std::string(30, '9'), "abcdefghijklmnopqrst",
                  std::string(25, '9')},
             Case{"  padded  ", "x", "  padded" + std::string(12, ' '), "x" + std::string(24, ' ')},
         }) {
        const HighScoreRecord record(c.name, c.score);
        EXPECT_EQ(record.name(), c.storedName);
        EXPECT_EQ(record.score(), c.storedScore);
        EXPECT_EQ(record.bytes(), c.storedName + c.storedScore);
    }
}

TEST(HighScoreRecord, NamesFromTheWindowAreStoredOneByteACharacter) {
    HighScoreRecord record;
    record.setNameFromUtf8("Zoë – 日本 and a long tail");  // 25 characters, 20 kept
    EXPECT_EQ(record.name(), "Zo\xEB \x96 ?? and a long ");
    EXPECT_EQ(record.nameAsUtf8(), "Zoë – ?? and a long ");
}

TEST(HighScoreRecord, KeepsArbitraryBytesExactly) {
    std::string bytes(45, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Runs from 0xFF down in fives to 0x23 at index 44: 45 different bytes, many of them
        // outside ASCII.
        bytes[i] = static_cast<char>(0xFF - i * 5);
    }
    EXPECT_EQ(HighScoreRecord::fromBytes(bytes).bytes(), bytes);
    EXPECT_THROW(HighScoreRecord::fromBytes(bytes.substr(1)), std::invalid_argument);
}

}  // namespace
}  // namespace tavlora::scores
