/*
 * Checks which place from 1 to 6 a new time gets among five stored ones, 6 meaning that it did not
 * make the table, and what is reported when a stored time cannot be read. The tables are built in
 * memory and handed to rankNewTime, which looks from place 5 upwards and converts a stored time
 * only when it reaches it. An unreadable time therefore stops only a new time that gets as far as
 * its place. The answer is then a failed Ranking with a message for the player, not an exception.
 */
#include <gtest/gtest.h>

#include "scores/high_score_record.h"
#include "scores/ranking.h"
#include "timetext/time_text.h"

namespace tavlora::scores {
namespace {

// No test here creates this file; the path is passed along only so that messages can name the
// table.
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
    // A tie goes below the time already there: 10 gets place 2, while 9 gets place 1. Likewise 50
    // ties with the last record and gets 6, outside the table.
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
    // From the bottom, 50 is slower than 45 but 40 is not, so the scan ends at place 5. A time of
    // 5 passes both and meets the bad record 3.
    EXPECT_EQ(rankNewTime(45, table, kTable).value(), 5) << "the scan stops before record 3";
    const Ranking ranking = rankNewTime(5, table, kTable);
    EXPECT_FALSE(ranking.ok());
    // The player's words name the table, the place and its time as the window shows it; the
    // conversion's account follows as the details.
    EXPECT_EQ(ranking.message(),
              "The high-score table /games/highscores/highscores.dat is damaged: the time in "
              "place 3, \"7  sec\", is not a time the game can read. Nothing was written to "
              "it. To record times in it again, put that time right, or remove the file and the "
              "game makes a fresh table.\n\nDetails: " +
                  timetext::formatTimeIntoSeconds(table[2].score()).message());
}

TEST(Ranking, EveryStoredTimeThatIsNoTimeIsToldInThePlayersWords) {
    struct Case {
        const char* stored;
        const char* reason;  // the details' end
    };
    // 600000 fits in 32 bits, but as hours it makes 2160000000 seconds, above the int32 limit of
    // 2147483647; 99999999999 is too large as a number already.
    const Case cases[] = {
        {"600000 hrs", "\"600000\" hrs is more time than the game can count"},
        {"sec", "no number before \"sec\""},
        {"min sec", "\"min\" before \"sec\" is not a number"},
        {"99999999999 sec", "the number \"99999999999\" is beyond what the game can count"},
    };
    for (const Case& c : cases) {
        const HighScoreTable table = tableOf({"10 sec", "20 sec", "30 sec", "40 sec", c.stored});
        const Ranking ranking = rankNewTime(5, table, kTable);
        ASSERT_FALSE(ranking.ok()) << c.stored;
        EXPECT_EQ(ranking.message(),
                  std::string("The high-score table /games/highscores/highscores.dat is damaged: "
                              "the time in place 5, \"") +
                      c.stored +
                      "\", is not a time the game can read. Nothing was written to it. To record "
                      "times in it again, put that time right, or remove the file and the game "
                      "makes a fresh table.\n\nDetails: the time \"" +
                      c.stored + "\": " + c.reason);
    }
}

// The message is ready to show: a stored byte of the table's own code page is made UTF-8.
TEST(Ranking, AStoredTimeIsQuotedInUtf8) {
    const HighScoreTable table = tableOf({"10 sec", "20 sec", "30 sec", "40 sec", "\xe9 sec"});
    const Ranking ranking = rankNewTime(5, table, kTable);
    ASSERT_FALSE(ranking.ok());
    EXPECT_NE(ranking.message().find("place 5, \"\xc3\xa9 sec\", is not"), std::string::npos)
        << ranking.message();
    EXPECT_NE(ranking.message().find("\"\xc3\xa9\" before \"sec\""), std::string::npos)
        << ranking.message();
    // Converting one stored time directly must give the same message as meeting it during a
    // ranking.
    EXPECT_EQ(storedTimeOf(table[4], 5, kTable).message(), ranking.message());
    EXPECT_EQ(storedTimeOf(table[0], 1, kTable).value(), 10);
}

TEST(Ranking, BlankScoresReadAsZeroSeconds) {
    const HighScoreTable table = tableOf({"", "", "", "", ""});
    // Against five zeros, 1 second is slower than all of them and gets 6; only a time below zero
    // can take place 1.
    EXPECT_EQ(rankNewTime(1, table, kTable).value(), 6);
    EXPECT_EQ(rankNewTime(-1, table, kTable).value(), 1);
}

}  // namespace
}  // namespace tavlora::scores
