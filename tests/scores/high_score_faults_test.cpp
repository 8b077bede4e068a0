// The table file under faults: made anew when missing or empty, never written when damaged,
// records put back when a write fails, bytes kept exactly, and the locked insertion.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "scores/default_table.h"
#include "scores/high_score_file.h"
#include "table_folder.h"
#include "timetext/time_text.h"

#ifndef _WIN32
#include "as_unprivileged.h"
#include "file_size_limit.h"
#endif

namespace tavlora::scores {
namespace {

using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;
using Step = HighScoreFileError::Step;
using Kind = InsertFailure;

// Builds a 450-byte table from the given times, so that each test chooses where a new entry ranks.
// The filler differs by slot, from '0' to '4', so filler that moved along with its record would
// show.
std::string tableOfTimes(const std::array<int, 5>& seconds) {
    std::string bytes;
    for (std::size_t i = 0; i < 5; ++i) {
        bytes += HighScoreRecord("holder " + std::to_string(i + 1),
                                 timetext::formatSecondsIntoTime(seconds[i]))
                     .bytes() +
                 std::string(45, static_cast<char>('0' + i));
    }
    return bytes;
}

class TableFaults : public testing::TableFolderTest {
protected:
    // Counts whatever stands beside the table, so a leftover temporary file raises the result. The
    // folder must exist, as directory_iterator throws otherwise.
    [[nodiscard]] std::size_t filesInFolder() const {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& entry :
             std::filesystem::directory_iterator(dat().parent_path())) {
            ++n;
        }
        return n;
    }
};

// The table built into the program and the one in the source tree are two copies of the same
// bytes; a change to one must be made to the other.
TEST(DefaultTable, IsTheShippedTable) {
    EXPECT_EQ(
        std::string(defaultTableBytes()),
        readBytes(std::filesystem::path(TAVLORA_SOURCE_DIR) / "highscores" / "highscores.dat"));
}

TEST_F(TableFaults, MissingFolderOrFileOrEmptyFileIsMadeAnewFromTheShippedTable) {
    EXPECT_TRUE(file.ensureTable());  // no highscores folder at all
    EXPECT_EQ(stored(), std::string(defaultTableBytes()));
    EXPECT_EQ(filesInFolder(), 1U) << "no half-made file left behind";
    EXPECT_FALSE(file.ensureTable()) << "there now";

    std::filesystem::remove(dat());  // the folder without the file
    EXPECT_TRUE(file.ensureTable());
    EXPECT_EQ(stored(), std::string(defaultTableBytes()));

    // Zero bytes count as no table at all, whereas a single byte already counts as a damaged table
    // and is kept, as the next test shows.
    store("");  // an empty file
    EXPECT_TRUE(file.ensureTable());
    EXPECT_EQ(stored(), std::string(defaultTableBytes()));
    // Both sides go through HighScoreRecord so that the padding of the name is the same.
    EXPECT_EQ(file.readAll()[0].name(), HighScoreRecord("Ivy Quickhands", "").name());
}

TEST_F(TableFaults, DamagedTablesAreLeftAsTheyAre) {
    // A lone byte, a table one byte short of the 405 that five records need, and a full 450 bytes
    // that hold no usable record. Any content, however poor, must keep ensureTable from replacing
    // the file.
    for (const std::string& bytes :
         {std::string("x"), tableOfTimes({1, 2, 3, 4, 5}).substr(0, 404), std::string(450, '\0')}) {
        store(bytes);
        EXPECT_FALSE(file.ensureTable());
        EXPECT_EQ(stored(), bytes);
    }
    // The file left by the loop must go first, since a directory cannot be made under a name that
    // is in use.
    std::filesystem::remove(dat());
    std::filesystem::create_directory(dat());  // a folder where the file should be
    EXPECT_FALSE(file.ensureTable());
    EXPECT_TRUE(std::filesystem::is_directory(dat()));
}

TEST_F(TableFaults, ATableThatCannotBeMadeIsAnErrorNamingThePath) {
    // A plain file takes the folder's name, so neither the folder nor the table inside it can be
    // made.
    writeBytes(folder.path() / "highscores", "a file where the folder should be");
    try {
        (void)file.ensureTable();
        ADD_FAILURE() << "no error";
    } catch (const HighScoreFileError& error) {
        EXPECT_EQ(error.step(), Step::Create);
        EXPECT_NE(std::string(error.what()).find(dat().string()), std::string::npos);
        // The error must carry the system's own cause, not just the step and the path.
        EXPECT_TRUE(error.reason());
    }
}

TEST_F(TableFaults, RankedInsertUsesTheTableAsStoredNow) {
    store(tableOfTimes({10, 20, 30, 40, 50}) + "tail");
    const HighScoreRecord entry("new", "30 sec");
    const InsertOutcome outcome = file.insertRanked(30, entry);
    EXPECT_EQ(outcome.failure(), Kind::None);
    // The entry ties with the stored 30 seconds and goes below it, at place 4. The 40 seconds move
    // down to place 5 and the 50 seconds drop out.
    EXPECT_EQ(outcome.value(), 4);
    const HighScoreTable table = file.readAll();
    EXPECT_EQ(table[3], entry);
    EXPECT_EQ(table[4].score(), fixedWidth("40 sec", 25));
    EXPECT_EQ(stored().substr(450), "tail");

    // Another copy filled the table with better times meanwhile: nothing is written.
    const std::string better = tableOfTimes({1, 2, 3, 4, 5});
    // The file changes behind the back of the same object, so insertRanked has to rank against a
    // fresh read. With 5 seconds as the slowest stored time, 9 no longer qualifies.
    store(better);
    EXPECT_EQ(file.insertRanked(9, entry).failure(), Kind::NoLongerQualifies);
    EXPECT_EQ(stored(), better);
}

TEST_F(TableFaults, UnconvertibleStoredTimesStopTheInsertAndAreNamed) {
    // A unit without a number, a doubled space, an amount of 2,160,000,000 seconds, which is more
    // than a 32-bit int holds, and two units with no numbers.
    for (const char* bad : {"sec", "7  sec", "600000 hrs", "min sec"}) {
        std::string bytes = tableOfTimes({10, 20, 30, 40, 50});
        // Record 4 starts at byte 270 and its time at 290, after the 20-byte name. Padding the bad
        // time to 25 keeps the length of the file.
        bytes.replace(3 * 90 + 20, 25, fixedWidth(bad, 25));
        store(bytes);
        // 5 seconds would already rank first, ahead of the damaged place 4. The insertion must
        // still be refused, so all the stored times are checked before anything is written.
        const InsertOutcome outcome = file.insertRanked(5, HighScoreRecord("x", "5 sec"));
        EXPECT_EQ(outcome.failure(), Kind::StoredTimeBad) << bad;
        EXPECT_NE(outcome.message().find("is damaged: the time in place 4, \"" + std::string(bad) +
                                         "\", is not a time"),
                  std::string::npos)
            << outcome.message();
        EXPECT_EQ(stored(), bytes) << bad;
    }
}

TEST_F(TableFaults, EveryByteOfAMovedRecordIsWrittenBackUnchanged) {
    std::string bytes = tableOfTimes({10, 20, 30, 40, 50});
    // Four names are enough, because record 5 drops out when an entry goes in at place 1. The
    // times stay valid, or the insertion would be refused.
    for (int record = 0; record < 4; ++record) {
        for (int i = 0; i < 20; ++i) {  // names made of all 256 byte values, 80 a table
            bytes[record * 90 + i] = static_cast<char>(record * 64 + i * 3);
        }
    }
    // A zero inside a name is where code that treats it as a C string would cut it short.
    bytes[20 * 0 + 10] = '\0';
    store(bytes);
    ASSERT_EQ(file.insertRanked(1, HighScoreRecord("first", "1 sec")).failure(), Kind::None);
    const std::string after = stored();
    // Slot n now holds the record that was in slot n - 1, but keeps its own filler.
    for (int n = 2; n <= 5; ++n) {
        EXPECT_EQ(after.substr((n - 1) * 90, 45), bytes.substr((n - 2) * 90, 45)) << n;
        EXPECT_EQ(after.substr((n - 1) * 90 + 45, 45), bytes.substr((n - 1) * 90 + 45, 45));
    }
}

// Linux only: Windows has no file-size limits, and no devices in its file system.
#ifndef _WIN32
// With a file-size limit of 400 bytes the write of record 5 (bytes 360 to 404) breaks off
// after 40 bytes, as on a disk that fills up.
TEST_F(TableFaults, AFailedWritePutsBackTheRecordsAlreadyWritten) {
    const std::string bytes = tableOfTimes({10, 20, 30, 40, 50});
    store(bytes);
    bool failed = false;
    {
        // 25 seconds go in at place 3, so records 3, 4 and 5 change. Records 3 and 4 end at bytes
        // 225 and 315, within the limit, and have to be put back. That works under the same limit,
        // since nothing from byte 400 on was changed. The block lifts the limit before the file is
        // compared.
        const testing::FileSizeLimit limit(400);
        try {
            (void)file.insertRanked(25, HighScoreRecord("new", "25 sec"));
        } catch (const HighScoreFileError& error) {
            failed = true;
            EXPECT_EQ(error.step(), Step::Write);
            EXPECT_NE(std::string(error.what()).find("record 5"), std::string::npos);
        }
    }
    EXPECT_TRUE(failed);
    EXPECT_EQ(stored(), bytes) << "not one stored byte lost";
}

TEST_F(TableFaults, ADeviceInPlaceOfTheTableIsNeitherReplacedNorWritten) {
    std::filesystem::create_directories(dat().parent_path());
    // Writes to /dev/full fail as on a full disk, so Step::NotAFile rather than Step::Write shows
    // that the insertion stopped before writing.
    std::filesystem::create_symlink("/dev/full", dat());
    EXPECT_FALSE(file.ensureTable()) << "a device is not a table to replace";
    try {
        (void)file.insertRanked(1, HighScoreRecord("x", "1 sec"));
        ADD_FAILURE() << "no error";
    } catch (const HighScoreFileError& error) {
        EXPECT_EQ(error.step(), Step::NotAFile);
    }
    // is_symlink looks at the link itself without following it, so a fresh table put in its place
    // would be noticed.
    EXPECT_TRUE(std::filesystem::is_symlink(dat()));
}
#endif

// Returns a verdict instead of using EXPECT, so that it can be part of the single bool handed back
// through asUnprivileged. It is false for the wrong step, the wrong reason, and when nothing is
// thrown.
template <typename What>
bool failsWith(What what, Step step, std::errc reason) {
    try {
        what();
    } catch (const HighScoreFileError& error) {
        return error.step() == step && error.reason() == reason;
    }
    return false;
}

#ifndef _WIN32  // no other user to become there
TEST_F(TableFaults, PermissionsThatForbidReadingOrWritingAreReported) {
    store(tableOfTimes({10, 20, 30, 40, 50}));
    // Both folders are opened to everyone, so that the refusal can come only from the mode of the
    // table file itself.
    std::filesystem::permissions(folder.path(), static_cast<std::filesystem::perms>(0755));
    std::filesystem::permissions(dat().parent_path(), static_cast<std::filesystem::perms>(0755));
    std::filesystem::permissions(dat(), std::filesystem::perms::none);
    // A table that may not be read is not a missing one, so ensureTable must leave it alone and
    // return false.
    EXPECT_TRUE(testing::asUnprivileged([this] {
        return failsWith([this] { (void)file.readAll(); }, Step::Open,
                         std::errc::permission_denied) &&
               !file.ensureTable();
    }));
    // Now everyone may read but not write: the insertion must fail on opening, before any byte
    // changes, while readAll still works.
    std::filesystem::permissions(dat(), static_cast<std::filesystem::perms>(0444));
    const std::string before = stored();
    EXPECT_TRUE(testing::asUnprivileged([this] {
        return failsWith([this] { (void)file.insertRanked(5, HighScoreRecord("x", "5 sec")); },
                         Step::Open, std::errc::permission_denied) &&
               file.readAll()[4].score() == fixedWidth("50 sec", 25);
    }));
    EXPECT_EQ(stored(), before);
}
#endif

}  // namespace
}  // namespace tavlora::scores
