// The table in a hostile place: something other than a file where it should be, another
// program holding its lock, a file cut short or grown huge. Nothing blocks, every message is
// right, nothing stored is lost.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "high_score_file_seam.h"
#include "scores/high_score_file.h"
#include "table_folder.h"
#include "timetext/time_text.h"

#ifndef _WIN32
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "other_program.h"
#endif

namespace tavlora::scores {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;
using Step = HighScoreFileError::Step;

// Five slots of 90 bytes each, a 45-byte record and 45 spaces after it, 450 bytes in all. Slot i
// holds "holder i" with a time of i minutes, so the best time is 60 seconds and an insertion of 1
// or 30 seconds goes to place 1.
std::string tableOfTimes() {
    std::string bytes;
    for (int i = 1; i <= kRecordCount; ++i) {
        bytes +=
            HighScoreRecord("holder " + std::to_string(i), timetext::formatSecondsIntoTime(60 * i))
                .bytes() +
            std::string(45, ' ');
    }
    return bytes;
}

class TableEnvironment : public testing::TableFolderTest {
protected:
    TableEnvironment() { fs::create_directories(dat().parent_path()); }

    // The step and message of what throws; Step::Open and an empty message when nothing does.
    template <typename What>
    static std::pair<Step, std::string> failureOf(What what) {
        try {
            what();
        } catch (const HighScoreFileError& error) {
            return {error.step(), error.what()};
        }
        // Step::Open can also come from a real failure, so only the empty message says that
        // nothing was thrown.
        return {Step::Open, {}};
    }
};

// Linux only: Windows' file system holds no named pipes, sockets or devices, and the lock holder
// is a forked child.
#ifndef _WIN32
// Every access on a table that is not a regular file fails at once, naming what stands there.
void expectEveryAccessRefused(const HighScoreFile& file, const std::string& kind) {
    // Reads, the check for writing and both ways of inserting, so that no path to the table
    // escapes the test of what stands there. The index in the messages below counts from 0 in this
    // order.
    const std::vector<std::function<void()>> accesses{
        [&] { (void)file.readRecord(5); },
        [&] { (void)file.readAll(); },
        [&] { file.checkWritable(); },
        [&] { (void)file.insertRanked(1, HighScoreRecord("x", "1 sec")); },
        [&] { HighScoreFileSeam::insertAt(file, 1, {}, HighScoreRecord("x", "1 sec")); },
    };
    for (std::size_t i = 0; i < accesses.size(); ++i) {
        try {
            accesses[i]();
            ADD_FAILURE() << "access " << i << " on " << kind << " did not fail";
        } catch (const HighScoreFileError& error) {
            EXPECT_EQ(error.step(), Step::NotAFile) << "access " << i;
            const std::string message = error.what();
            EXPECT_NE(message.find(file.path().string()), std::string::npos) << message;
            // The kind is looked for word for word, so callers pass it with its article, as in "a
            // named pipe".
            EXPECT_NE(message.find("it is " + kind + " where the table's file should be"),
                      std::string::npos)
                << message;
        }
    }
    EXPECT_FALSE(file.ensureTable()) << kind << " is not replaced by a fresh table";
}

TEST_F(TableEnvironment, ANamedPipeIsNamedAndNeverOpenedToBlock) {
    // Opening a pipe for reading alone waits until somebody opens it for writing, and nobody does
    // here: an access that did so would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(dat().c_str(), 0644), 0);
    expectEveryAccessRefused(file, "a named pipe");
    EXPECT_TRUE(fs::is_fifo(dat()));
}

TEST_F(TableEnvironment, ASocketAndADeviceAreNamedToo) {
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = dat().string();
    // The address holds its path in a small fixed array. Strictly less leaves room for the ending
    // zero, which copy does not write; it comes from the zeroed address.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    socketPath.copy(address.sun_path, socketPath.size());
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    expectEveryAccessRefused(file, "a socket");
    ::close(listener);
    // Closing a socket leaves its name in the folder, and the link below cannot be made while that
    // name exists.
    fs::remove(dat());

    fs::create_symlink("/dev/zero", dat());  // a link to a device is a device
    expectEveryAccessRefused(file, "a character device");
}

TEST_F(TableEnvironment, AnExclusiveLockHeldElsewhereIsWaitedForThenReported) {
    writeBytes(dat(), tableOfTimes());
    const testing::LockHolder other(dat(), true);
    int pauses = 0;
    // Full pauses of 20 ms would fit ten times into the patience of 200 ms; the five asked for
    // below leave room for sleeps that last longer than requested.
    file.setLockPatience({200ms, [&](std::chrono::milliseconds pause) {
                              EXPECT_LE(pause, 20ms);
                              ++pauses;
                              std::this_thread::sleep_for(pause);
                          }});
    const auto [step, message] = failureOf([&] { (void)file.readAll(); });
    EXPECT_EQ(step, Step::Busy);
    EXPECT_NE(message.find("another program is using the high-score table"), std::string::npos);
    EXPECT_NE(message.find(dat().string()), std::string::npos);
    EXPECT_GE(pauses, 5) << "the wait is spent in the pauses, a little at a time";
    EXPECT_EQ(failureOf([&] { (void)file.readRecord(5); }).first, Step::Busy);
    EXPECT_EQ(failureOf([&] { (void)file.insertRanked(1, HighScoreRecord("x", "1 sec")); }).first,
              Step::Busy);
    EXPECT_EQ(readBytes(dat()), tableOfTimes());
}

TEST_F(TableEnvironment, ASharedLockHeldElsewhereLetsReadersInButNotAnInsertion) {
    writeBytes(dat(), tableOfTimes());
    // False asks for a shared lock, which goes together with the shared locks of readers but keeps
    // out the exclusive one that an insertion needs.
    const testing::LockHolder reader(dat(), false);
    file.setLockPatience({100ms, {}});
    // Only the eight characters of "holder 1" are compared, so what fills the rest of the name's
    // field does not matter.
    EXPECT_EQ(file.readAll()[0].name().substr(0, 8), "holder 1");
    EXPECT_EQ(failureOf([&] { (void)file.insertRanked(1, HighScoreRecord("x", "1 sec")); }).first,
              Step::Busy);
    EXPECT_EQ(readBytes(dat()), tableOfTimes());
}

TEST_F(TableEnvironment, ALockLetGoDuringTheWaitIsTaken) {
    writeBytes(dat(), tableOfTimes());
    testing::LockHolder other(dat(), true);
    int pauses = 0;
    file.setLockPatience({2000ms, [&](std::chrono::milliseconds pause) {
                              // Letting go from inside the third pause makes sure that the
                              // insertion has already met the held lock, with no second thread to
                              // time against it.
                              if (++pauses == 3) {
                                  other.release();
                              }
                              std::this_thread::sleep_for(pause);
                          }});
    EXPECT_EQ(file.insertRanked(30, HighScoreRecord("waited", "30 sec")).value(), 1);
    EXPECT_EQ(file.readAll()[0].name().substr(0, 6), "waited");
}
#endif

// The byte a short file ends at, as each reader reports it.
struct ShortFile {
    std::size_t size;
    // Any value but 5 chooses readAll; the cases below use 0.
    int record;  // 5 for the finish's read of record 5, else the read-all of the table window
    std::string says;
};

class ShortFileMessages : public TableEnvironment,
                          public ::testing::WithParamInterface<ShortFile> {};

TEST_P(ShortFileMessages, NameTheByteTheFileReallyEndsAt) {
    const ShortFile& c = GetParam();
    writeBytes(dat(), tableOfTimes().substr(0, c.size));
    const auto [step, message] = failureOf([&] {
        if (c.record == 5) {
            (void)file.readRecord(5);
        } else {
            (void)file.readAll();
        }
    });
    EXPECT_EQ(step, Step::TooShort);
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
}

// Record n ends at byte (n - 1) * 90 + 45, so record 5 ends at 405 and record 3 at 225. With 200
// bytes, records 1 and 2 (ending at 45 and 135) are whole and readAll stops at record 3, which
// starts at 180. At 360 record 5 has no byte at all, at 404 it lacks just one.
INSTANTIATE_TEST_SUITE_P(
    FinishAndTable, ShortFileMessages,
    ::testing::Values(
        ShortFile{200, 5, "record 5 of the high-score file"},
        ShortFile{200, 5, "the file ends at byte 200, before the end of the record at byte 405"},
        ShortFile{1, 5, "the file ends at byte 1, before"},
        ShortFile{360, 5, "the file ends at byte 360, before"},
        ShortFile{404, 5, "the file ends at byte 404, before"},
        ShortFile{200, 0, "record 3 of the high-score file"},
        ShortFile{200, 0, "the file ends at byte 200, before the end of the record at byte 225"},
        ShortFile{404, 0, "the file ends at byte 404, before the end of the record at byte 405"}));

TEST_F(TableEnvironment, AHugeSparseTableIsReadForItsFiveRecordsAlone) {
    writeBytes(dat(), tableOfTimes());
    // The shift is done in uintmax_t because 4 GiB does not fit in 32 bits.
    fs::resize_file(dat(), std::uintmax_t{4} << 30);  // 4 GiB, nearly all of it a hole
    EXPECT_EQ(file.readAll()[4].name().substr(0, 8), "holder 5");
    EXPECT_EQ(file.insertRanked(1, HighScoreRecord("first", "1 sec")).value(), 1);
    // The insertion rewrites records in place, so the length stays as it was, hole included.
    EXPECT_EQ(fs::file_size(dat()), std::uintmax_t{4} << 30);
    EXPECT_EQ(file.readAll()[1].name().substr(0, 8), "holder 1");
}

}  // namespace
}  // namespace tavlora::scores
