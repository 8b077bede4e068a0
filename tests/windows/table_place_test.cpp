// Where the Windows game keeps this player's table: beside the program whenever the player may
// write it there, else in %APPDATA%\Tavlora, made from the table beside the program.

#include "scores/table_location.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>

#include "platform/program_folder.h"
#include "read_only_attribute.h"
#include "scores/default_table.h"
#include "scores/high_score_file.h"
#include "scores/high_score_record.h"
#include "temp_folder.h"
#include "windows/player_folder.h"

namespace tavlora::windows {
namespace {

namespace fs = std::filesystem;
using tavlora::testing::TempFolder;
using tavlora::testing::writeBytes;

// Builds a whole table in memory: kRecordCount records, each with the mark three times as its name
// and its own number as the minutes. For 'r' the first record is "rrr" with "1 min 0 sec",
// followed by 45 bytes of 'r'. The same mark gives the same bytes each time, so a case can write a
// table and later build the expected one afresh.
std::string tableMarked(char mark) {
    std::string bytes;
    for (int i = 1; i <= scores::kRecordCount; ++i) {
        bytes += scores::HighScoreRecord(std::string(3, mark), std::to_string(i) + " min 0 sec")
                     .bytes() +
                 std::string(45, mark);
    }
    return bytes;
}

using tavlora::testing::readOnlyAttributeBinds;

struct PlaceCase {
    // Becomes the ending of the googletest test name, so it must be unique among the cases and
    // hold no spaces or punctuation.
    const char* name;  // the test's
    const char* what;
    // Arranges the program's folder; false when this Windows cannot show the case.
    std::function<bool(const fs::path& program)> arrange;
    // The expected choice; it also settles which folder is expected and whether the player's
    // folder may be asked for.
    bool perPlayer;
    // What the player's own table is made from, when it is the player's.
    std::function<std::string()> freshTable;
};

// googletest finds this by argument-dependent lookup and prints the sentence for a case instead of
// the raw bytes of the struct.
void PrintTo(const PlaceCase& c, std::ostream* out) {
    *out << c.what;
}

class TablePlaceTest : public ::testing::TestWithParam<PlaceCase> {
protected:
    // Must stay declared before the two paths, which are built from it in declaration order.
    TempFolder root;
    fs::path program = root.path() / "Tavlora";
    // Only a path: the test never creates this folder itself.
    fs::path player = root.path() / "AppData" / "Tavlora";
};

TEST_P(TablePlaceTest, ChoosesAsTheLinuxGameDoes) {
    const PlaceCase& c = GetParam();
    // Made before the case is arranged, so that "nothing beside the program" means an existing
    // program folder with no highscores folder in it.
    fs::create_directories(program);
    if (!c.arrange(program)) {
        GTEST_SKIP() << "the read-only attribute does not stop writing here (Wine as root)";
    }
    int asked = 0;
    // The callback counts its calls, so the test sees whether the player's folder was asked for as
    // well as what was chosen.
    const scores::TableLocation chosen = scores::tableForThisPlayer(program, program, [&] {
        ++asked;
        return player;
    });
    const fs::path table = program / "highscores" / "highscores.dat";
    if (fs::exists(table)) {
        ::SetFileAttributesW(table.c_str(), FILE_ATTRIBUTE_NORMAL);  // for the clean-up
    }
    EXPECT_EQ(chosen.perPlayer, c.perPlayer) << c.what;
    EXPECT_EQ(chosen.folder, c.perPlayer ? player : program) << c.what;
    // The player's folder (and the shell's libraries that find it) only for the player's table.
    EXPECT_EQ(asked, c.perPlayer ? 1 : 0) << c.what;
    if (c.perPlayer) {
        // Cases that stay beside the program leave freshTable empty, and calling an empty
        // std::function throws, hence the condition.
        EXPECT_EQ(chosen.freshTable, c.freshTable()) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TablePlaceTest,
    ::testing::Values(
        PlaceCase{"TableBesideTheProgram",
                  "a table beside the program",
                  [](const fs::path& program) {
                      writeBytes(program / "highscores" / "highscores.dat", tableMarked('p'));
                      return true;
                  },
                  false,
                  {}},
        PlaceCase{"EmptyFolderBesideTheProgram",
                  "an empty highscores folder beside the program",
                  [](const fs::path& program) {
                      // Differs from the next case only in this folder: when it exists, even
                      // empty, the table stays beside the program.
                      fs::create_directories(program / "highscores");
                      return true;
                  },
                  false,
                  {}},
        PlaceCase{"NothingBesideTheProgram", "no highscores folder beside the program",
                  [](const fs::path&) { return true; }, true,
                  [] { return std::string(scores::defaultTableBytes()); }},
        PlaceCase{"ReadOnlyTableBesideTheProgram", "a read-only table beside the program",
                  [](const fs::path& program) {
                      const fs::path table = program / "highscores" / "highscores.dat";
                      // Written before the attribute is set, since a read-only file can't be
                      // opened for writing.
                      writeBytes(table, tableMarked('r'));
                      ::SetFileAttributesW(table.c_str(), FILE_ATTRIBUTE_READONLY);
                      // False here makes the test skip itself before any choice is made.
                      return readOnlyAttributeBinds(program);
                  },
                  true, [] { return tableMarked('r'); }}),
    [](const ::testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

TEST(PlayerFolder, IsTavloraInTheRoamingApplicationData) {
    const wchar_t* appData = ::_wgetenv(L"APPDATA");
    // Stops the test here, as a path can't be built from a null pointer.
    ASSERT_NE(appData, nullptr);
    EXPECT_EQ(playerFolder(), fs::path(appData) / L"Tavlora");
}

TEST(RunningProgramFolder, HoldsThisProgram) {
    const std::optional<fs::path> folder = platform::runningProgramFolder();
    ASSERT_TRUE(folder.has_value());
    // Tied to the file name of the test executable: renaming the build target means changing it
    // here too.
    EXPECT_TRUE(fs::is_regular_file(*folder / L"table_place_tests.exe")) << folder->string();
}

}  // namespace
}  // namespace tavlora::windows
