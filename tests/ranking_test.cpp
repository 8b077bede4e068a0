#include <gtest/gtest.h>

#include "scores/ranking.h"

namespace tavlora::scores {
namespace {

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
    for (const Case& c :
         {Case{1, 1}, Case{9, 1}, Case{10, 2}, Case{19, 2}, Case{20, 3}, Case{30, 4}, Case{39, 4},
          Case{40, 5}, Case{49, 5}, Case{50, 6}, Case{90, 6}}) {
        const Ranking ranking = rankNewTime(c.time, table);
        EXPECT_TRUE(ranking.ok);
        EXPECT_EQ(ranking.place, c.place) << c.time << " seconds";
    }
}

TEST(Ranking, AStoredTimeThatDoesNotConvertIsNamedWhenTheScanReachesIt) {
    const HighScoreTable table = tableOf({"10 sec", "20 sec", "7  sec", "40 sec", "50 sec"});
    EXPECT_EQ(rankNewTime(45, table).place, 5) << "the scan stops before record 3";
    const Ranking ranking = rankNewTime(5, table);
    EXPECT_FALSE(ranking.ok);
    EXPECT_NE(ranking.message.find("record 3"), std::string::npos) << ranking.message;
    EXPECT_NE(ranking.message.find("7  sec"), std::string::npos) << ranking.message;
}

TEST(Ranking, BlankScoresReadAsZeroSeconds) {
    const HighScoreTable table = tableOf({"", "", "", "", ""});
    EXPECT_EQ(rankNewTime(1, table).place, 6);
    EXPECT_EQ(rankNewTime(-1, table).place, 1);
}

}  // namespace
}  // namespace tavlora::scores
