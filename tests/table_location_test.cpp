// Which table a player's game uses: the one beside the program whenever the player may write
// it, else their own, first made from the best whole table at hand.

#include <gtest/gtest.h>

#include "scores/default_table.h"
#include "scores/high_score_file.h"
#include "scores/table_location.h"
#include "temp_folder.h"

#ifndef _WIN32
#include "as_unprivileged.h"
#endif

namespace tavlora::scores {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing::writeBytes;

std::string tableMarked(char mark) {
    std::string bytes;
    for (int i = 1; i <= kRecordCount; ++i) {
        bytes += HighScoreRecord(std::string(3, mark), std::to_string(i) + " min 0 sec").bytes() +
                 std::string(45, mark);
    }
    return bytes;
}

// An installed game: the program's folder, the data folder installed with it, and a player's
// own folder, all under one temporary folder that nobody may look into.
class TableLocationTest : public ::testing::Test {
protected:
    TableLocationTest() {
        for (const fs::path& f : {program, data, player}) {
            fs::create_directories(f);
        }
        fs::permissions(root.path(), static_cast<fs::perms>(0755));
        fs::permissions(program, static_cast<fs::perms>(0755));
        fs::permissions(data, static_cast<fs::perms>(0755));
    }
    [[nodiscard]] TableLocation choose() const {
        return chooseTableLocation(program, data, player);
    }
#ifndef _WIN32
    // The same choice made by the unprivileged user, true when check holds for it.
    template <typename Check>
    bool chosenByNobody(Check check) const {
        return testing::asUnprivileged([&] { return check(choose()); });
    }
#endif

    TempFolder root;
    fs::path program = root.path() / "games";
    fs::path data = root.path() / "share" / "tavlora";
    fs::path player = root.path() / "home" / ".local" / "share" / "Tavlora";
};

TEST_F(TableLocationTest, ATableBesideTheProgramThatThePlayerMayWriteIsUsed) {
    writeBytes(highScorePath(program), tableMarked('p'));
    const TableLocation chosen = choose();
    EXPECT_EQ(chosen.folder, program);
    EXPECT_FALSE(chosen.perPlayer);
    EXPECT_EQ(chosen.seed, defaultTableBytes());  // a table emptied here is made anew as today
}

TEST_F(TableLocationTest, AWritableHighScoresFolderWithoutItsFileIsUsed) {
    fs::create_directories(program / "highscores");
    EXPECT_EQ(choose().folder, program);
}

TEST_F(TableLocationTest, NoHighScoresFolderBesideTheProgramGivesThePlayersOwnTable) {
    writeBytes(highScorePath(data), tableMarked('d'));
    const TableLocation chosen = choose();
    EXPECT_EQ(chosen.folder, player);
    EXPECT_TRUE(chosen.perPlayer);
    EXPECT_EQ(chosen.seed, tableMarked('d'));  // made from the installed table
}

#ifndef _WIN32  // no other user to become there
TEST_F(TableLocationTest, AnInstalledTableTheUserMayNotWriteGivesTheirOwnCopyOfIt) {
    writeBytes(highScorePath(data), tableMarked('d'));
    fs::permissions(highScorePath(data), static_cast<fs::perms>(0644));
    fs::permissions(highScorePath(data).parent_path(), static_cast<fs::perms>(0755));
    EXPECT_TRUE(chosenByNobody([&](const TableLocation& chosen) {
        return chosen.folder == player && chosen.perPlayer && chosen.seed == tableMarked('d');
    }));
}

TEST_F(TableLocationTest, AReadOnlyTableBesideTheProgramSeedsThePlayersOwn) {
    writeBytes(highScorePath(program), tableMarked('p'));
    writeBytes(highScorePath(data), tableMarked('d'));
    for (const fs::path& f :
         {highScorePath(program).parent_path(), highScorePath(data).parent_path()}) {
        fs::permissions(f, static_cast<fs::perms>(0755));
    }
    fs::permissions(highScorePath(program), static_cast<fs::perms>(0444));
    fs::permissions(highScorePath(data), static_cast<fs::perms>(0444));
    EXPECT_TRUE(chosenByNobody([&](const TableLocation& chosen) {
        return chosen.folder == player && chosen.seed == tableMarked('p');
    }));
    // Root may write it: the table beside the program, as always.
    EXPECT_EQ(choose().folder, program);
}
#endif

TEST_F(TableLocationTest, OnlyAWholeTableSeedsThePlayersOwnElseTheBuiltInOne) {
    writeBytes(highScorePath(data), tableMarked('d').substr(0, 449));
    EXPECT_EQ(choose().seed, defaultTableBytes());
    fs::remove(highScorePath(data));
    EXPECT_EQ(choose().seed, defaultTableBytes());
}

TEST_F(TableLocationTest, ThePlayersTableIsMadeFromTheSeedTheFirstTimeAndThenKept) {
    writeBytes(highScorePath(data), tableMarked('d'));
    const TableLocation chosen = choose();
    const HighScoreFile file(chosen.folder, chosen.seed);
    EXPECT_TRUE(file.ensureTable());
    EXPECT_EQ(testing::readBytes(highScorePath(player)), tableMarked('d'));
    EXPECT_EQ(file.insertRanked(1, HighScoreRecord("me", "1 sec")).value(), 1);
    EXPECT_FALSE(file.ensureTable());
    EXPECT_EQ(file.readAll()[0].name().substr(0, 2), "me");
    EXPECT_EQ(testing::readBytes(highScorePath(data)), tableMarked('d'));
}

}  // namespace
}  // namespace tavlora::scores
