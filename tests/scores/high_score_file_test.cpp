// The table file: where it is, which bytes each access sequence reads and writes, and how every
// failure is reported.

#include <gtest/gtest.h>

#include <string>

#include "high_score_file_seam.h"
#include "scores/high_score_file.h"
#include "table_folder.h"

#ifndef _WIN32
#include "file_size_limit.h"
#endif

namespace tavlora::scores {
namespace {

using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;
using Step = HighScoreFileError::Step;

// Slot n of a test file: a recognisable record and filler that no reader may look at.
std::string slot(int n) {
    // A slot is 90 bytes: 45 of record, then 45 of a letter of its own ('b' for slot 1 up to 'f'
    // for slot 5), so a filler byte that moves with a record shows in a comparison.
    const HighScoreRecord record("player " + std::to_string(n), std::to_string(n) + " min 0 sec");
    return record.bytes() + std::string(45, static_cast<char>('a' + n));
}

// 450 bytes in all, record n starting at (n - 1) * 90: record 1 at 0, record 5 at 360.
std::string fiveSlots() {
    std::string bytes;
    for (int n = 1; n <= 5; ++n) {
        bytes += slot(n);
    }
    return bytes;
}

// The tests lay down raw bytes with store() and read them back with readBytes(dat()), so
// insertions are checked against the bytes on disk and not only through the class under test.
class HighScoreFileTest : public testing::TableFolderTest {
protected:
    // Runs what and expects the error it throws to be about step, this file, and the reason.
    template <typename What>
    void expectFailure(What what, Step step, const std::string& reason) {
        // Only HighScoreFileError is caught: an exception of another type escapes to the test
        // framework and fails the test. ADD_FAILURE lets the test go on, so checks after this call
        // still run.
        try {
            what();
            ADD_FAILURE() << "no error";
        } catch (const HighScoreFileError& error) {
            EXPECT_EQ(error.step(), step);
            EXPECT_EQ(error.path(), dat());
            const std::string message = error.what();
            EXPECT_NE(message.find(dat().string()), std::string::npos) << message;
            EXPECT_NE(message.find(reason), std::string::npos) << message;
        }
    }
};

TEST_F(HighScoreFileTest, LivesInTheHighscoresFolderBesideTheProgram) {
    EXPECT_EQ(file.path(), folder.path() / "highscores" / "highscores.dat");
}

TEST_F(HighScoreFileTest, ReadAllGivesTheFiveRecordsAndIgnoresFillerAndTail) {
    store(fiveSlots() + "tail bytes after the fifth slot");
    const HighScoreTable table = file.readAll();
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(table[n - 1].bytes(), slot(n).substr(0, 45)) << "record " << n;
    }
    EXPECT_EQ(file.readAll(), table) << "reading twice gives the same fields";
}

TEST_F(HighScoreFileTest, RecordFiveIsBytes360To404Only) {
    // 405 bytes is the least that holds record 5 (360 + 45). The 0xFF bytes before it would show
    // in the result if the read began too early.
    std::string bytes(405, '\xFF');
    bytes.replace(360, 45, slot(5).substr(0, 45));
    store(bytes);
    EXPECT_EQ(file.readRecord(5).bytes(), slot(5).substr(0, 45));
    EXPECT_EQ(file.readRecord(5).score(), "5 min 0 sec" + std::string(14, ' '));

    // One byte less: the file now ends after byte 403, so record 5 lacks its last byte.
    store(bytes.substr(0, 404));
    expectFailure([&] { (void)file.readRecord(5); }, Step::TooShort, "ends at byte 404");
    // A record number out of range gets a different exception from a failure of the file, even
    // though this file is too short as well.
    EXPECT_THROW((void)file.readRecord(6), std::out_of_range);
}

TEST_F(HighScoreFileTest, InsertWritesOnlyTheRecordsFromThePlaceDown) {
    const std::string tail = "tail";
    const HighScoreRecord entry("new", "30 sec");
    for (int place = 1; place <= 5; ++place) {
        store(fiveSlots() + tail);
        const HighScoreTable copy = file.readAll();
        HighScoreFileSeam::insertAt(file, place, copy, entry);
        const std::string after = readBytes(dat());
        ASSERT_EQ(after.size(), 450 + tail.size()) << "never truncated, never grown";
        for (int n = 1; n <= 5; ++n) {
            std::string expected = slot(n);
            if (n == place) {
                expected.replace(0, 45, entry.bytes());
            } else if (n > place) {
                // For place 2, slot 3 expects copy[1], the old record 2, and slot 5 expects
                // copy[3], the old record 4; the old record 5 drops out. Only 45 bytes are
                // replaced, so each slot keeps its own filler.
                expected.replace(0, 45, copy[n - 2].bytes());  // moved down one
            }
            EXPECT_EQ(after.substr((n - 1) * 90, 90), expected)
                << "place " << place << ", slot " << n;
        }
        EXPECT_EQ(after.substr(450), tail);
    }
}

TEST_F(HighScoreFileTest, InsertIntoAFileOfFiveRecordsWithoutFinalFiller) {
    const std::string bytes = fiveSlots().substr(0, 405);  // the last slot has no filler
    store(bytes);
    HighScoreFileSeam::insertAt(file, 5, file.readAll(), HighScoreRecord("x", "1 sec"));
    EXPECT_EQ(readBytes(dat()).size(), 405U);
    EXPECT_EQ(file.readRecord(5), HighScoreRecord("x", "1 sec"));
    EXPECT_THROW(HighScoreFileSeam::insertAt(file, 0, file.readAll(), HighScoreRecord()),
                 std::out_of_range);
}

TEST_F(HighScoreFileTest, MissingFileOrFolderIsAnOpenError) {
    expectFailure([&] { (void)file.readAll(); }, Step::Open, "No such file or directory");
    expectFailure([&] { (void)file.readRecord(5); }, Step::Open, "for reading");
    // The blank table and entry do not matter, as opening fails first.
    expectFailure([&] { HighScoreFileSeam::insertAt(file, 1, {}, {}); }, Step::Open, "for writing");
    std::filesystem::create_directories(dat().parent_path());
    expectFailure([&] { (void)file.readAll(); }, Step::Open, "No such file or directory");
    EXPECT_FALSE(std::filesystem::exists(dat())) << "never created";
}

TEST_F(HighScoreFileTest, ShortFileIsAnErrorNamingTheRecord) {
    // 300 bytes hold records 1 to 3 whole, but record 4 needs bytes 270 to 314.
    store(fiveSlots().substr(0, 300));
    expectFailure([&] { (void)file.readAll(); }, Step::TooShort, "record 4");
    store("");
    expectFailure([&] { (void)file.readAll(); }, Step::TooShort, "record 1");
}

TEST_F(HighScoreFileTest, DirectoryInPlaceOfTheFile) {
    std::filesystem::create_directories(dat());
    expectFailure([&] { (void)file.readAll(); }, Step::NotAFile, "it is a folder");
    expectFailure([&] { HighScoreFileSeam::insertAt(file, 1, {}, {}); }, Step::NotAFile,
                  "for writing: it is a folder");
}

// Linux only: Windows' file system holds no devices, its symbolic links need a privilege, and it
// has no file-size limits.
#ifndef _WIN32
TEST_F(HighScoreFileTest, ADeviceInPlaceOfTheFileIsNamedAndNeverWritten) {
    // /dev/full would take the write and fail it as a full disk: it is not even opened.
    std::filesystem::create_directories(dat().parent_path());
    std::filesystem::create_symlink("/dev/full", dat());
    expectFailure([&] { HighScoreFileSeam::insertAt(file, 2, {}, {}); }, Step::NotAFile,
                  "for writing: it is a character device where the table's file should be");
    expectFailure([&] { (void)file.readRecord(5); }, Step::NotAFile, "a character device");
}

TEST_F(HighScoreFileTest, ASymbolicLinkToATableIsThatTable) {
    const TempFolder elsewhere;
    writeBytes(elsewhere.path() / "table.dat", fiveSlots());
    std::filesystem::create_directories(dat().parent_path());
    std::filesystem::create_symlink(elsewhere.path() / "table.dat", dat());
    EXPECT_EQ(file.readRecord(3).bytes(), slot(3).substr(0, 45));
    // Place 5 has nothing below it to move, so a blank table will do as the copy. The bytes are
    // then read under the target's own path, which shows that the write went through the link
    // instead of replacing it.
    HighScoreFileSeam::insertAt(file, 5, {}, HighScoreRecord("linked", "9 sec"));
    EXPECT_EQ(readBytes(elsewhere.path() / "table.dat").substr(360, 6), "linked");
}

TEST_F(HighScoreFileTest, FileSizeLimitStopsTheWriteAndKeepsEarlierRecords) {
    // 200 bytes are slots 1 and 2 (up to byte 179) and the first 20 bytes of slot 3.
    const std::string bytes = fiveSlots().substr(0, 200);
    store(bytes);
    {
        // Record 3 ends at byte 224 and fits under the limit of 250; record 4 would start at 270,
        // so it is the one the error names. The block ends the limit's lifetime before the file is
        // read back.
        const testing::FileSizeLimit limit(250);
        expectFailure([&] { HighScoreFileSeam::insertAt(file, 3, {}, {}); }, Step::Write,
                      "record 4");
    }
    const std::string after = readBytes(dat());
    EXPECT_EQ(after.substr(0, 180), bytes.substr(0, 180)) << "records 1 and 2 untouched";
}
#endif

}  // namespace
}  // namespace tavlora::scores
