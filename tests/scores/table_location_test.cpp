// Which table a player's game uses: the one beside the program whenever the player may write
// it, else their own, first made from the best whole table at hand.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "scores/default_table.h"
#include "scores/high_score_file.h"
#include "scores/table_location.h"
#include "temp_folder.h"

#ifdef _WIN32
#include "read_only_attribute.h"
#else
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
    EXPECT_EQ(chosen.freshTable,
              defaultTableBytes());  // a table emptied here is made anew as today
}

TEST_F(TableLocationTest, AWritableHighScoresFolderWithoutItsFileIsUsed) {
    fs::create_directories(program / "highscores");
    EXPECT_EQ(choose().folder, program);
}

// The names in a folder, to see that deciding leaves nothing behind.
std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Something a case keeps up while the choice is made (an open handle, an attribute to undo).
using Held = std::shared_ptr<void>;

#ifdef _WIN32
using tavlora::testing::readOnlyAttributeBinds;
#endif

// Whether the player may write the table beside the program is found by what the player can do;
// the finding neither changes the table nor leaves a file behind in its folder.
TEST_F(TableLocationTest, TheTableBesideTheProgramIsUsedExactlyWhenThePlayerMayWriteIt) {
    const fs::path table = highScorePath(program);
    struct Case {
        const char* what;
        bool withTable;
        std::function<Held()> arrange;
        bool besideTheProgram;
        bool runsHere = true;
    };
    const std::vector<Case> cases = {
        {"a table the player may write", true, [] { return Held(); }, true},
        {"the highscores folder without its table", false, [] { return Held(); }, true},
        {"a table another copy of the game has open for reading and writing", true,
         [&] { return Held(std::make_shared<std::fstream>(table, std::ios::in | std::ios::out)); },
         true},
#ifdef _WIN32
        {"a table another program holds open without sharing it", true,
         [&]() -> Held {
             HANDLE held = ::CreateFileW(table.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
             if (held == INVALID_HANDLE_VALUE) {
                 throw std::runtime_error("could not hold " + table.string() + " open");
             }
             return Held(held, [](void* h) { ::CloseHandle(h); });
         },
         true},
        // Everyone is the owner on Windows; the read-only attribute stops the owner too.
        {"a table with the read-only attribute", true,
         [&] {
             fs::permissions(table, static_cast<fs::perms>(0444));
             return Held(nullptr, [&](void*) {
                 fs::permissions(table, fs::perms::owner_write, fs::perm_options::add);
             });
         },
         false, readOnlyAttributeBinds(root.path())},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.runsHere) {
            std::cout << "not checked here, where the read-only attribute stops no one: " << c.what
                      << "\n";
            continue;
        }
        std::error_code ignored;
        fs::remove_all(program / "highscores", ignored);
        fs::remove_all(player, ignored);
        fs::create_directories(program / "highscores");
        if (c.withTable) {
            writeBytes(table, tableMarked('p'));
        }
        const std::set<std::string> before = namesIn(program / "highscores");
        TableLocation chosen;
        {
            const Held held = c.arrange();
            chosen = choose();
        }
        EXPECT_EQ(chosen.folder, c.besideTheProgram ? program : player);
        EXPECT_EQ(chosen.perPlayer, !c.besideTheProgram);
        if (c.withTable) {
            EXPECT_EQ(testing::readBytes(table), tableMarked('p'));
            if (!c.besideTheProgram) {
                EXPECT_EQ(chosen.freshTable, tableMarked('p'));
            }
        }
        EXPECT_EQ(namesIn(program / "highscores"), before);
    }
}

// Every platform hands over only its folder for the player's own data, and it is asked for only
// when the player's own table is the one: finding it may cost what a game whose table is beside
// it never pays.
TEST_F(TableLocationTest, ThePlatformsPlayerFolderIsAskedForOnlyForThePlayersOwnTable) {
    const struct {
        const char* what;
        std::function<void()> arrange;
        bool perPlayer;
    } cases[] = {
        {"a table beside the program",
         [&] { writeBytes(highScorePath(program), tableMarked('p')); }, false},
        {"its highscores folder alone", [&] { fs::create_directories(program / "highscores"); },
         false},
        {"nothing beside the program", [] {}, true},
    };
    for (const auto& c : cases) {
        fs::remove_all(program / "highscores");
        c.arrange();
        int asked = 0;
        const TableLocation chosen = tableForThisPlayer(program, data, [&] {
            ++asked;
            return player;
        });
        EXPECT_EQ(asked, c.perPlayer ? 1 : 0) << c.what;
        EXPECT_EQ(chosen.folder, c.perPlayer ? player : program) << c.what;
        EXPECT_EQ(chosen.perPlayer, c.perPlayer) << c.what;
        const TableLocation known = choose();
        EXPECT_EQ(known.folder, chosen.folder) << c.what << ": as with the folder at hand";
        EXPECT_EQ(known.freshTable, chosen.freshTable) << c.what;
    }
    EXPECT_EQ(tableBesideProgram(program).folder, program);
    EXPECT_EQ(tableBesideProgram(program).freshTable, defaultTableBytes());
}

TEST_F(TableLocationTest, NoHighScoresFolderBesideTheProgramGivesThePlayersOwnTable) {
    writeBytes(highScorePath(data), tableMarked('d'));
    const TableLocation chosen = choose();
    EXPECT_EQ(chosen.folder, player);
    EXPECT_TRUE(chosen.perPlayer);
    EXPECT_EQ(chosen.freshTable, tableMarked('d'));  // made from the installed table
}

#ifndef _WIN32  // no other user to become there
TEST_F(TableLocationTest, AnInstalledTableTheUserMayNotWriteGivesTheirOwnCopyOfIt) {
    writeBytes(highScorePath(data), tableMarked('d'));
    fs::permissions(highScorePath(data), static_cast<fs::perms>(0644));
    fs::permissions(highScorePath(data).parent_path(), static_cast<fs::perms>(0755));
    EXPECT_TRUE(chosenByNobody([&](const TableLocation& chosen) {
        return chosen.folder == player && chosen.perPlayer && chosen.freshTable == tableMarked('d');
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
        return chosen.folder == player && chosen.freshTable == tableMarked('p');
    }));
    // Root may write it: the table beside the program, as always.
    EXPECT_EQ(choose().folder, program);
}
#endif

TEST_F(TableLocationTest, OnlyAWholeTableSeedsThePlayersOwnElseTheBuiltInOne) {
    // Five records are a whole table without the last slot's filler, as the reads take it.
    for (const std::size_t size : {std::size_t{404}, std::size_t{405}, std::size_t{449}}) {
        const std::string stored = tableMarked('d').substr(0, size);
        writeBytes(highScorePath(data), stored);
        EXPECT_EQ(choose().freshTable, size < 405 ? std::string(defaultTableBytes()) : stored)
            << size;
    }
    fs::remove(highScorePath(data));
    EXPECT_EQ(choose().freshTable, defaultTableBytes());
}

TEST_F(TableLocationTest, ThePlayersTableIsMadeFromTheSeedTheFirstTimeAndThenKept) {
    writeBytes(highScorePath(data), tableMarked('d'));
    const TableLocation chosen = choose();
    const HighScoreFile file(chosen.folder, chosen.freshTable);
    EXPECT_TRUE(file.ensureTable());
    EXPECT_EQ(testing::readBytes(highScorePath(player)), tableMarked('d'));
    EXPECT_EQ(file.insertRanked(1, HighScoreRecord("me", "1 sec")).value(), 1);
    EXPECT_FALSE(file.ensureTable());
    EXPECT_EQ(file.readAll()[0].name().substr(0, 2), "me");
    EXPECT_EQ(testing::readBytes(highScorePath(data)), tableMarked('d'));
}

}  // namespace
}  // namespace tavlora::scores
