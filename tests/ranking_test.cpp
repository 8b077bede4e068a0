/*
 * Checks the place a new time in seconds gets among five stored score texts, where fewer seconds
 * rank higher. Each test builds a table in memory, ranks times against it, and examines either the
 * resulting place or the failure message. The shared path is passed along because the message
 * names the file.
 */
#include <gtest/gtest.h>

#include "scores/ranking.h"

namespace tavlora::scores {
namespace {

const std::filesystem::path kTable = "/games/highscores/highscores.dat";

HighScoreTable tableOf(const std::array<const char*, 5>& scores) {
    HighScoreTable table;
    for (std::size_t i = 0; i < 5; ++i) {
        table[i] = HighScoreRecord("holder " + std::to_string(i + 1), scores[i]);
    }
    return table;
}

TEST(Ranking, NewTimeGoesBelowEqualAndAboveSlowerTimes) {
    const HighScoreTable table = tableOf({"10 sec", "20 sec", "30 sec", "40 sec", "50 sec"});
    struct Case {
        std::int32_t time;
        int place;
    };
    // The place is one more than the number of stored times that are equal or faster: 20 has 10
    // and 20 ahead of it, so it gets 3. A result of 6 means that the time is behind all five
    // records.
    for (const Case& c :
         {Case{1, 1}, Case{9, 1}, Case{10, 2}, Case{19, 2}, Case{20, 3}, Case{30, 4}, Case{39, 4},
          Case{40, 5}, Case{49, 5}, Case{50, 6}, Case{90, 6}}) {
        const Ranking ranking = rankNewTime(c.time, table, kTable);
        EXPECT_TRUE(ranking.ok());
        EXPECT_EQ(ranking.value(), c.place) << c.time << " seconds";
    }
}

TEST(Ranking, AStoredTimeThatDoesNotConvertIsNamedWhenTheScanReachesIt) {
    const HighScoreTable table = tableOf({"10 sec", "20 sec", "7  sec", "40 sec", "50 sec"});
    // The scan runs from record 5 upwards: 50 is slower than 45, 40 is not, so it ends with place
    // 5. A time of 5 passes both and reaches record 3.
    EXPECT_EQ(rankNewTime(45, table, kTable).value(), 5) << "the scan stops before record 3";
    const Ranking ranking = rankNewTime(5, table, kTable);
    EXPECT_FALSE(ranking.ok());
    EXPECT_NE(ranking.message().find("record 3"), std::string::npos) << ranking.message();
    EXPECT_NE(ranking.message().find("7  sec"), std::string::npos) << ranking.message();
    // Searching backwards from position 0 can match only at the start, so this checks the
    // message's opening words.
    EXPECT_EQ(ranking.message().rfind("The time of record 3 in the high-score file " +
                                          kTable.string() + " does not convert: ",
                                      0),
              0U)
        << ranking.message();
}

// The message is ready to show: a stored byte of the table's own code page is made UTF-8.
TEST(Ranking, AStoredTimeIsQuotedInUtf8) {
    const HighScoreTable table = tableOf({"10 sec", "20 sec", "30 sec", "40 sec", "\xe9 sec"});
    const Ranking ranking = rankNewTime(5, table, kTable);
    ASSERT_FALSE(ranking.ok());
    // The single stored byte E9 becomes the two bytes C3 A9.
    EXPECT_NE(ranking.message().find("\"\xc3\xa9\" before \"sec\""), std::string::npos)
        << ranking.message();
    // Record numbers count from 1, table indexes from 0.
    EXPECT_EQ(storedTimeOf(table[4], 5, kTable).message(), ranking.message());
    EXPECT_EQ(storedTimeOf(table[0], 1, kTable).value(), 10);
}

TEST(Ranking, BlankScoresReadAsZeroSeconds) {
    const HighScoreTable table = tableOf({"", "", "", "", ""});
    // Against five zeros, 1 is slower than all and -1 faster than all.
    EXPECT_EQ(rankNewTime(1, table, kTable).value(), 6);
    EXPECT_EQ(rankNewTime(-1, table, kTable).value(), 1);
}

}  // namespace
}  // namespace tavlora::scores
