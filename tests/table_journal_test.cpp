// The journal of a ranked insertion: a whole one, left by an insertion that was cut off, is
// completed by whatever access comes next; a torn one or another table's is dropped and the table
// kept as it is; one that cannot be applied is kept and said so; and where none can be made the
// insertion is written in place as before.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "scores/high_score_file.h"
#include "scores/record_file.h"
#include "scores/table_journal.h"
#include "table_folder.h"
#include "table_journal_tables.h"
#include "timetext/time_text.h"

#ifndef _WIN32
#include <sys/stat.h>

#include <chrono>

#include "as_unprivileged.h"
#include "file_size_limit.h"
#include "other_program.h"
#endif

namespace tavlora::scores {
namespace {

namespace fs = std::filesystem;
using testing::cutOff;
using testing::holder;
using testing::oldTable;
using testing::readBytes;
using testing::tableAfter;
using testing::TempFolder;
using testing::writeBytes;
using Step = HighScoreFileError::Step;

// Five slots of 90 bytes make 450. A journal's image covers these bytes and nothing behind them.
constexpr std::size_t kTable = kRecordCount * kSlotSize;
// Stored behind the slots in most tests, so that comparing the whole file also shows that these
// bytes were left alone. Its 26 bytes bring the table to 476.
const std::string kTail = "bytes after the fifth slot";

// insertRanked takes the place from the seconds it is passed, not from this text: with this same
// entry 15 gives place 2, 25 place 3 and 45 place 5. Once stored, the entry counts by its text, so
// a later 7 ranks behind its 5.
const HighScoreRecord kEntry("Cut Off", "5 sec");

// Starts each test with the old table and its tail on disk and no journal. A test then builds the
// state an interrupted insertion would leave, makes one access through file, and compares the
// table's bytes and the journal's presence with what it expects.
class TableJournalTest : public testing::TableFolderTest {
protected:
    TableJournalTest() { store(oldTable() + kTail); }

    [[nodiscard]] fs::path journal() const { return TableJournal(dat()).path(); }
    // symlink_status does not follow a link, so whatever bears the name counts as left over, even
    // a link that leads nowhere.
    [[nodiscard]] bool journalLeft() const { return fs::exists(fs::symlink_status(journal())); }
    // The identity line of a table file, as the insertion writes it.
    [[nodiscard]] static std::string identityOf(const fs::path& table) {
        // Read from the opened file, so the table must exist by now. The line also carries the
        // size, so it fits only a table that keeps the length it has at this call.
        RecordFile open(table, RecordFile::Access::ReadOnly);
        const RecordFile::Identity identity = open.identity();
        open.close();
        return journalIdentity(table, identity);
    }
    // The journal an insertion leaves the table holding image.
    [[nodiscard]] std::string journalOf(const std::string& image) const {
        // Call this after storing the table the journal is meant for, and before changing that
        // table's length.
        return journalBytes(identityOf(dat()), image);
    }
};

TEST_F(TableJournalTest, LivesBesideTheTable) {
    // The name is pinned because a journal is of use only if a later access looks for it at the
    // same place.
    EXPECT_EQ(journal(), dat().parent_path() / "highscores.dat-journal");
}

TEST(JournalBytes, AWholeJournalGivesItsImageAndNoCutOrChangedByteDoes) {
    // Written out by hand, as no file is involved here; the refusals below each change one part of
    // it.
    const std::string identity = "table highscores.dat size 476 id 1:2";
    const std::string image = tableAfter(oldTable(), 1, kEntry);
    const std::string bytes = journalBytes(identity, image);
    ASSERT_EQ(journalImage(bytes, identity, kTable), image);
    EXPECT_EQ(bytes.substr(0, 29), "tavlora high-score journal 1\n");
    // The 26 bytes behind the slots are left out: 476 gives 450.
    EXPECT_EQ(journalImageSize(476), kTable);
    // Four slots of 90 and a fifth record of 45 make 405, with nothing after that record.
    EXPECT_EQ(journalImageSize(405), 405U) << "a table as short as its fifth record";

    // Runs from the empty text to the journal without its last byte; the whole one is left out,
    // since it must be accepted.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        EXPECT_FALSE(journalImage(bytes.substr(0, size), identity, kTable)) << "cut at " << size;
    }
    // The lowest and the highest bit of each byte in turn. The low one turns a '1' into a '0', so
    // a number in the header may still read as a number and must be refused all the same.
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        for (const int bit : {0x01, 0x80}) {
            std::string changed = bytes;
            changed[at] = static_cast<char>(changed[at] ^ bit);
            EXPECT_FALSE(journalImage(changed, identity, kTable)) << "byte " << at << " " << bit;
        }
    }
    EXPECT_FALSE(journalImage(bytes + "x", identity, kTable)) << "bytes after the hash";
    // The id, the size and the name each differ alone, so each of them must count by itself.
    EXPECT_FALSE(journalImage(bytes, "table highscores.dat size 476 id 1:3", kTable));
    EXPECT_FALSE(journalImage(bytes, "table highscores.dat size 477 id 1:2", kTable));
    EXPECT_FALSE(journalImage(bytes, "table other.dat size 476 id 1:2", kTable));
    // The journal is whole and the identity right, but a 450-byte image does not fit a table that
    // is expected to give 405.
    EXPECT_FALSE(journalImage(bytes, identity, 405));
    // Fixed results pin the hash itself. The checks above would also pass with another function,
    // as long as writing and reading shared it.
    EXPECT_EQ(fnv1a64(""), 0xcbf29ce484222325ULL);
    EXPECT_EQ(fnv1a64("a"), 0xaf63dc4c8601ec8cULL);
}

// Each access the game makes, run on the table.
struct Access {
    const char* name;
    std::function<void(const HighScoreFile&)> run;
};

// What the calls return is thrown away; only their effect on the table and the journal counts. The
// insertion passes 1000 seconds, too slow for any place, so a change in the table can come only
// from the journal.
const std::vector<Access>& accesses() {
    static const std::vector<Access> all{
        {"readAll", [](const HighScoreFile& f) { (void)f.readAll(); }},
        {"readRecord", [](const HighScoreFile& f) { (void)f.readRecord(5); }},
        {"checkWritable", [](const HighScoreFile& f) { f.checkWritable(); }},
        {"insertRanked",
         [](const HighScoreFile& f) {
             (void)f.insertRanked(1000, HighScoreRecord("too slow", "1000 sec"));
         }},
    };
    return all;
}

TEST_F(TableJournalTest, EveryAccessCompletesAnInsertionCutOffAtAnyWrite) {
    for (const Access& access : accesses()) {
        for (int place = 1; place <= kRecordCount; ++place) {
            const std::string after = tableAfter(oldTable(), place, kEntry);
            // An insertion at place p writes 6 - p slots: five for place 1, one for place 5. Zero
            // stands for a cut right after the journal was made, the full number for a cut just
            // before it was removed. That gives 20 states for each access.
            for (int done = 0; done <= kRecordCount - place + 1; ++done) {
                store(cutOff(oldTable(), place, kEntry, done) + kTail);
                // Must follow the store above, because journalOf reads the identity from the table
                // as it then stands.
                writeBytes(journal(), journalOf(after));
                access.run(file);
                EXPECT_EQ(stored(), after + kTail)
                    << access.name << ", place " << place << ", " << done << " writes done";
                EXPECT_FALSE(journalLeft()) << access.name;
            }
        }
    }
}

TEST_F(TableJournalTest, ARankedInsertionGoesInAfterTheOneItCompletes) {
    const std::string completed = tableAfter(oldTable(), 1, kEntry);
    store(cutOff(oldTable(), 1, kEntry, 2) + kTail);  // holder 4 twice, holder 5 gone
    writeBytes(journal(), journalOf(completed));
    const HighScoreRecord second("second", "7 sec");
    // In the old table 7 seconds would come first. Place 2 shows that the entry with 5 seconds was
    // put in before the new one was ranked.
    const InsertOutcome outcome = file.insertRanked(7, second);
    ASSERT_EQ(outcome.failure(), InsertFailure::None) << outcome.message();
    EXPECT_EQ(outcome.value(), 2) << "ranked in the completed table";
    EXPECT_EQ(stored(), tableAfter(completed, 2, second) + kTail);
    EXPECT_FALSE(journalLeft());
}

TEST_F(TableJournalTest, ATornOrForeignJournalIsDroppedAndTheTableKept) {
    const std::string whole = journalOf(tableAfter(oldTable(), 3, kEntry));
    std::string flippedImage = whole;
    // 100 bytes from the end lies within the slots, ahead of the closing hash.
    flippedImage[whole.size() - 100] ^= 0x20;
    std::string flippedHash = whole;
    flippedHash[whole.size() - 2] ^= 0x01;

    // The same bytes in another folder: a table of its own, of the same size.
    const TempFolder other;
    // Name, size and bytes are the same as in the table under test, so only the id in the identity
    // line tells the two apart.
    const fs::path otherTable = highScorePath(other.path());
    writeBytes(otherTable, oldTable() + kTail);

    // Every one of these must be refused as a whole. The last begins with a complete, matching
    // journal, so a good beginning is not enough.
    const std::vector<std::pair<std::string, std::string>> journals{
        {"empty", ""},
        {"cut in the first line", whole.substr(0, 10)},
        {"cut after the header", whole.substr(0, whole.find("slots"))},
        {"cut in the slots", whole.substr(0, whole.size() - 300)},
        {"cut before the hash", whole.substr(0, whole.size() - 25)},
        {"cut before its last byte", whole.substr(0, whole.size() - 1)},
        {"a byte of the slots changed", flippedImage},
        {"a digit of the hash changed", flippedHash},
        {"another table's",
         journalBytes(identityOf(otherTable), tableAfter(oldTable(), 3, kEntry))},
        {"of the table at another size",
         journalBytes(identityOf(dat()) + "0", tableAfter(oldTable(), 3, kEntry))},
        {"far too big", whole + std::string(8000, 'x')},
    };
    for (const auto& [what, bytes] : journals) {
        for (const Access& access : accesses()) {
            // Table and journal are laid out anew for each access, since the one before has
            // already removed the journal.
            store(oldTable() + kTail);
            writeBytes(journal(), bytes);
            // No exception is expected: dropping such a journal is not reported to the caller as
            // an error.
            access.run(file);
            EXPECT_EQ(stored(), oldTable() + kTail) << what << ", " << access.name;
            EXPECT_FALSE(journalLeft()) << what << ", " << access.name;
        }
    }
}

TEST_F(TableJournalTest, AnEmptyTableIsMadeAnewAndAJournalBesideItDropped) {
    // Made before the table is emptied, so its identity names the full size and no longer fits the
    // table of zero bytes.
    writeBytes(journal(), journalOf(tableAfter(oldTable(), 1, kEntry)));
    store("");
    EXPECT_TRUE(file.ensureTable());
    // Compared through a second record, so that both names have the form a record gives them.
    EXPECT_EQ(file.readAll()[0].name(), HighScoreRecord("Ivy Quickhands", "").name());
    EXPECT_FALSE(journalLeft());
}

TEST_F(TableJournalTest, AnInsertionLeavesNoJournalBehind) {
    const InsertOutcome outcome = file.insertRanked(25, kEntry);
    EXPECT_EQ(outcome.value(), 3);
    EXPECT_EQ(stored(), tableAfter(oldTable(), 3, kEntry) + kTail);
    EXPECT_FALSE(journalLeft());
}

// Linux only: no other user to become on Windows, no file-size limits, and the lock holder is a
// forked child.
#ifndef _WIN32
class JournalPermissions : public TableJournalTest {
protected:
    // mkdtemp makes a folder that only its owner may enter. With 0755 another user can reach and
    // read the table but still create nothing beside it.
    JournalPermissions() {
        fs::permissions(folder.path(), static_cast<fs::perms>(0755));
        fs::permissions(dat().parent_path(), static_cast<fs::perms>(0755));
    }
};

TEST_F(JournalPermissions, ATableThePlayerCannotWriteKeepsItsJournalAndSaysSo) {
    const std::string left = cutOff(oldTable(), 1, kEntry, 2) + kTail;
    store(left);
    const std::string kept = journalOf(tableAfter(oldTable(), 1, kEntry));
    writeBytes(journal(), kept);
    fs::permissions(dat(), static_cast<fs::perms>(0444));
    // Reads alone are tried: even they must complete the insertion first, and this user cannot.
    // They have to fail rather than hand out the half-shifted table.
    const std::vector<std::function<void()>> reads{
        [this] { (void)file.readAll(); },
        [this] { (void)file.readRecord(1); },
    };
    for (std::size_t i = 0; i < reads.size(); ++i) {
        std::string said;
        EXPECT_TRUE(testing::asUnprivileged([&] {
            try {
                reads[i]();
            } catch (const HighScoreFileError& error) {
                const std::string message = error.what();
                // The error must name the journal, not the table, and carry both the system's
                // reason and the news that the journal was kept.
                return error.step() == Step::Journal && error.path() == journal() &&
                       error.reason() == std::errc::permission_denied &&
                       message.find(journal().string()) != std::string::npos &&
                       message.find("Permission denied") != std::string::npos &&
                       message.find("kept") != std::string::npos;
            }
            return false;
        })) << "read "
            << i;
        // Both files stay byte for byte as they were, so that a later access with the right to
        // write can still finish the work.
        EXPECT_EQ(readBytes(journal()), kept);
        EXPECT_EQ(stored(), left);
    }
    // The owner, who may write the table, completes the insertion.
    fs::permissions(dat(), static_cast<fs::perms>(0644));
    EXPECT_EQ(file.readAll()[0], kEntry);
    EXPECT_FALSE(journalLeft());
}

TEST_F(JournalPermissions, AFolderThePlayerCannotWriteStillTakesTheInsertionInPlace) {
    fs::permissions(dat(), static_cast<fs::perms>(0666));
    // Nobody without special rights can create a file here, while the table itself stays open for
    // writing.
    fs::permissions(dat().parent_path(), static_cast<fs::perms>(0555));
    EXPECT_TRUE(testing::asUnprivileged([this] {
        const InsertOutcome outcome = file.insertRanked(15, kEntry);
        return outcome.failure() == InsertFailure::None && outcome.value() == 2 &&
               file.readAll()[1] == kEntry;
    }));
    EXPECT_EQ(stored(), tableAfter(oldTable(), 2, kEntry) + kTail);
    EXPECT_FALSE(journalLeft());
}

// A file-size limit at the table's end: the table's own writes fit, the journal, bigger than
// the table, breaks off after 450 bytes as on a disk that has filled up.
TEST_F(TableJournalTest, ADiskWithNoRoomForTheJournalStillTakesTheInsertionInPlace) {
    // Without the tail the table ends exactly at the limit of 450 bytes.
    store(oldTable());
    // Declared outside the block so that the checks run after the limit has ended; the 0 is
    // overwritten.
    InsertOutcome outcome = InsertOutcome::of(0);
    {
        const testing::FileSizeLimit limit(kTable);
        // Place 5 needs a single slot written, the last one that fits below the limit.
        outcome = file.insertRanked(45, kEntry);
    }
    EXPECT_EQ(outcome.failure(), InsertFailure::None) << outcome.message();
    EXPECT_EQ(outcome.value(), 5);
    EXPECT_EQ(stored(), tableAfter(oldTable(), 5, kEntry));
    EXPECT_FALSE(journalLeft()) << "the journal begun is removed";
}

TEST_F(TableJournalTest, OnlyAJournalMakesAReadWaitForTheExclusiveLock) {
    using namespace std::chrono_literals;
    const testing::LockHolder reader(dat(), false);
    // A short wait, so that the refusal further down comes after about 100 ms.
    file.setLockPatience({100ms, {}});
    EXPECT_EQ(file.readAll()[0], holder(1)) << "no journal: the shared lock is enough";

    const std::string kept = journalOf(tableAfter(oldTable(), 1, kEntry));
    writeBytes(journal(), kept);
    // Completing the insertion writes to the table, which the other reader's shared lock forbids.
    // The read must then fail as busy, with both files untouched.
    try {
        (void)file.readAll();
        ADD_FAILURE() << "no error";
    } catch (const HighScoreFileError& error) {
        EXPECT_EQ(error.step(), Step::Busy) << error.what();
    }
    EXPECT_EQ(readBytes(journal()), kept);
    EXPECT_EQ(stored(), oldTable() + kTail);
}

TEST_F(TableJournalTest, SomethingOtherThanAFileAtTheJournalsNameIsDropped) {
    // Opening a pipe for reading normally waits for a writer, so a read that treated it as a plain
    // file would hang here.
    ASSERT_EQ(::mkfifo(journal().c_str(), 0644), 0);
    EXPECT_EQ(file.readAll()[0], holder(1));
    EXPECT_FALSE(journalLeft());
}
#endif

}  // namespace
}  // namespace tavlora::scores
