// The table window's Save and Load (the page's): the table's bytes out as the desktop game's file,
// and a file in as the whole table, the game deciding what a whole table is and what the player
// is told, the front end only moving the bytes.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/texts.h"
#include "game_test_support.h"
#include "scores/whole_table.h"

namespace tavlora::game {
namespace {

using testing::rowsOfBytes;
using testing::tableOfTimes;

class TableTransfer : public testing::GameTest {};

TEST_F(TableTransfer, SaveGivesTheStoredTableByteForByte) {
    const std::string stored = storeTimes({1, 2, 3, 4, 5}) + "bytes past the five records";
    store(stored);
    EXPECT_EQ(game.tableToSave(), stored);
    EXPECT_TRUE(frontEnd.events.empty());
}

TEST_F(TableTransfer, SaveOfAMissingTableMakesItFirst) {
    EXPECT_EQ(game.tableToSave(), seed);
    EXPECT_EQ(this->stored(), seed);
}

TEST_F(TableTransfer, SaveOfATableThatCannotBeReadIsTold) {
    std::filesystem::create_directories(dat());  // a folder in the table's place
    EXPECT_EQ(game.tableToSave(), std::nullopt);
    ASSERT_EQ(frontEnd.events.size(), 1U);
    EXPECT_EQ(frontEnd.events[0].rfind("problem:", 0), 0U) << frontEnd.events[0];
    EXPECT_NE(frontEnd.events[0].find(datText()), std::string::npos) << frontEnd.events[0];
}

TEST_F(TableTransfer, LoadStoresOnlyAWholeTable) {
    const std::string loaded = tableOfTimes({7, 8, 9, 10, 11}, "loaded ");
    const std::string badTime =
        std::string(loaded).replace(20, 25, scores::fixedWidth("7  sec", 25));
    const struct {
        const char* what;
        std::string bytes;
        std::uint64_t size;
        bool stored;
    } cases[] = {
        {"five records", loaded, loaded.size(), true},
        {"five records, the last filler missing", loaded.substr(0, 405), 405, true},
        {"too short", loaded.substr(0, 404), 404, false},
        {"a time that does not read", badTime, badTime.size(), false},
        {"bigger than a table may be", loaded, 2 * 1024 * 1024, false},
    };
    for (const auto& c : cases) {
        const std::string before = storeTimes({1, 2, 3, 4, 5});
        frontEnd.clear();
        const std::optional<TableRows> rows = game.loadTable("chosen.dat", c.size, c.bytes);
        if (c.stored) {
            EXPECT_EQ(stored(), c.bytes) << c.what;
            ASSERT_TRUE(rows.has_value()) << c.what;
            EXPECT_EQ(*rows, rowsOfBytes(loaded)) << c.what;
            EXPECT_TRUE(frontEnd.events.empty()) << c.what;
        } else {
            EXPECT_EQ(stored(), before) << c.what << ": nothing stored changes";
            EXPECT_EQ(rows, std::nullopt) << c.what;
            const std::optional<std::string> why = scores::whyNotAWholeTable(c.bytes, c.size);
            ASSERT_TRUE(why.has_value()) << c.what;
            EXPECT_EQ(frontEnd.events,
                      std::vector<std::string>{"problem:" + texts::notATable("chosen.dat", *why)})
                << c.what;
        }
    }
}

}  // namespace
}  // namespace tavlora::game
