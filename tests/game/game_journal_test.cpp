// What the player is told of the table's journal and of a table passed over: once a run, beside
// a time that is still recorded and a table that is still shown.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game_test_support.h"
#include "scores/table_journal.h"

namespace tavlora::game {
namespace {

using Events = std::vector<std::string>;
using testing::rowsOfBytes;
using testing::withEntryAt;

const std::string kFinished(testing::kFinishedStatus);

class JournalNotices : public testing::GameTest {
protected:
    [[nodiscard]] std::filesystem::path journal() const {
        return scores::TableJournal(dat()).path();
    }
    // The problems told so far.
    [[nodiscard]] Events problems() const {
        Events told;
        for (const std::string& event : frontEnd.events) {
            if (event.rfind("problem:", 0) == 0) {
                told.push_back(event);
            }
        }
        return told;
    }
};

// Something at the journal's name that cannot be removed (a folder): the time is recorded in
// place and shown, the player told once, File > High Scores then shows the table without a word.
TEST_F(JournalNotices, AJournalThatCannotBeRemovedIsToldOnceAndTheTimeStillRecorded) {
    const std::string before = storeTimes({10, 20, 30, 40, 50});
    std::filesystem::create_directory(journal());
    frontEnd.names = {"beside a folder"};
    finishIn(15);
    const Events told = problems();
    ASSERT_EQ(told.size(), 1U) << "told once";
    EXPECT_NE(told[0].find(scores::pathText(journal())), std::string::npos) << told[0];
    EXPECT_EQ(stored(), withEntryAt(before, 2, "beside a folder", 15));
    ASSERT_FALSE(frontEnd.tables.empty());
    EXPECT_EQ(frontEnd.tables.back(), rowsOfBytes(stored())) << "the rows shown anew";

    frontEnd.clear();
    game.showHighScores();
    EXPECT_EQ(frontEnd.events, Events({"openTable:ShowOnly", "wait"}));
}

// A table beside the program that the game passed over (a link in a shared folder) is told at
// the first use of the table, once.
TEST_F(JournalNotices, ATablePassedOverIsToldOnceAtTheFirstUseOfTheTable) {
    storeTimes({10, 20, 30, 40, 50});
    testing::ScriptedFrontEnd front;
    Game told{front, {folder.path(), seed, true, "your times are kept elsewhere"}};
    told.showHighScores();
    told.showHighScores();
    EXPECT_EQ(front.events, Events({"problem:your times are kept elsewhere", "openTable:ShowOnly",
                                    "wait", "openTable:ShowOnly", "wait"}));
}

}  // namespace
}  // namespace tavlora::game
