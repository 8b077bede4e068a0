// The journal of a ranked insertion: a whole one, left by an insertion that was cut off, is
// completed by whatever access comes next; a torn one or another table's is dropped and the table
// kept as it is; one that cannot be applied is kept and said so; and where none can be made the
// insertion is written in place as before.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "journal_beside_table.h"
#include "scores/high_score_file.h"
#include "scores/record_file.h"
#include "scores/table_journal.h"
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
using testing::kEntry;
using testing::kTable;
using testing::kTail;
using testing::oldTable;
using testing::readBytes;
using testing::tableAfter;
using testing::TempFolder;
using testing::writeBytes;
using Step = HighScoreFileError::Step;

class TableJournalTest : public testing::JournalBesideTableTest {
protected:
    // The journal of an insertion into the table holding before that leaves it holding after.
    [[nodiscard]] static std::string journalOf(const std::string& after,
                                               const std::string& before = oldTable()) {
        // The size given is the whole file's, 450 + 26 = 476 bytes, but the two images cover the
        // five slots only. The tail is not part of a journal, so before and after must be passed
        // without it.
        return journalBytes({"highscores.dat", kTable + kTail.size(), before, after});
    }
};

TEST_F(TableJournalTest, LivesBesideTheTable) {
    EXPECT_EQ(journal(), dat().parent_path() / "highscores.dat-journal");
}

TEST(JournalBytes, AWholeJournalGivesItsContentAndNoCutOrChangedByteDoes) {
    const JournalContent content{"highscores.dat", 476, oldTable(),
                                 tableAfter(oldTable(), 1, kEntry)};
    const std::string bytes = journalBytes(content);
    const std::optional<JournalContent> parsed = parseJournal(bytes);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->tableName, "highscores.dat");
    EXPECT_EQ(parsed->tableSize, 476U);
    EXPECT_EQ(parsed->before, content.before);
    EXPECT_EQ(parsed->after, content.after);
    EXPECT_EQ(bytes.substr(0, 29), "tavlora high-score journal 2\n");
    EXPECT_EQ(bytes.find(" id "), std::string::npos) << "nothing of where the table lies";
    // An image is as long as the table, but no longer than the five slots: 476 gives 450. The 405
    // below are four slots of 90 and the fifth record's 45 bytes without filler.
    EXPECT_EQ(journalImageSize(476), kTable);
    EXPECT_EQ(journalImageSize(405), 405U) << "a table as short as its fifth record";

    for (std::size_t size = 0; size < bytes.size(); ++size) {
        EXPECT_FALSE(parseJournal(bytes.substr(0, size))) << "cut at " << size;
    }
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        // The lowest and the highest bit of each byte, in the header, the images and the hash
        // alike.
        for (const int bit : {0x01, 0x80}) {
            std::string changed = bytes;
            changed[at] = static_cast<char>(changed[at] ^ bit);
            EXPECT_FALSE(parseJournal(changed)) << "byte " << at << " " << bit;
        }
    }
    EXPECT_FALSE(parseJournal(bytes + "x")) << "bytes after the hash";
    // Images that do not fit the table's size, however well hashed.
    EXPECT_FALSE(parseJournal(journalBytes(
        {"highscores.dat", 300, oldTable().substr(0, 300), oldTable().substr(0, 300)})));
    // The 300 bytes above end before the fifth record does, at 405. Here the size of 476 calls for
    // images of 450 bytes, so 405 are too few, while the same images fit a table of 405.
    EXPECT_FALSE(parseJournal(journalBytes(
        {"highscores.dat", 476, oldTable().substr(0, 405), oldTable().substr(0, 405)})));
    EXPECT_TRUE(parseJournal(journalBytes(
        {"highscores.dat", 405, oldTable().substr(0, 405), oldTable().substr(0, 405)})));
    // Writing and parsing share one hash function, so the checks above could pass with a different
    // one too; these known FNV-1a results pin it down.
    EXPECT_EQ(fnv1a64(""), 0xcbf29ce484222325ULL);
    EXPECT_EQ(fnv1a64("a"), 0xaf63dc4c8601ec8cULL);
}

// Slot by slot, the table as stored decides what the journal is to it.
TEST(JournalFit, EachSlotMustHoldItsBeforeOrItsAfterBytes) {
    const std::string before = oldTable();
    const std::string after = tableAfter(before, 2, kEntry);
    const JournalContent journal{"highscores.dat", kTable, before, after};
    std::string movedOn = tableAfter(after, 1, HighScoreRecord("later", "1 sec"));
    std::string oneByte = after;
    // Byte 100 lies in slot 2, bytes 90 to 179, where the entry went in. One strange byte makes
    // the whole journal foreign, since finishing it would overwrite content that the journal does
    // not know.
    oneByte[100] ^= 0x01;
    const struct {
        const char* what;
        std::string table;
        std::string name;
        JournalFit fit;
    } cases[] = {
        {"the table after the insertion", after, "highscores.dat", JournalFit::Finished},
        {"the same with bytes after the slots", after + "tail", "highscores.dat",
         JournalFit::Finished},
        {"the table before it", before, "highscores.dat", JournalFit::ToFinish},
        {"cut off after two writes", cutOff(before, 2, kEntry, 2), "highscores.dat",
         JournalFit::ToFinish},
        {"a table that moved on", movedOn, "highscores.dat", JournalFit::Foreign},
        {"one byte of a slot changed", oneByte, "highscores.dat", JournalFit::Foreign},
        {"the built-in table", std::string(kTable, ' '), "highscores.dat", JournalFit::Foreign},
        {"too short", after.substr(0, 449), "highscores.dat", JournalFit::Foreign},
        {"empty", "", "highscores.dat", JournalFit::Foreign},
        {"another table's name", after, "other.dat", JournalFit::Foreign},
    };
    for (const auto& c : cases) {
        // Finished needs the after bytes in all five slots. If some slots still hold their before
        // bytes instead, it is ToFinish; a slot holding neither, a table too short or another name
        // makes it Foreign. Bytes after the slots do not count.
        EXPECT_EQ(fitOf(journal, c.name, c.table), c.fit) << c.what;
    }
}

// Each access the game makes, run on the table.
struct Access {
    const char* name;
    std::function<void(const HighScoreFile&)> run;
};

// Built at the first call and shared by the tests. The insertion's 1000 seconds rank below the
// stored times, so it puts in no entry of its own, and a change in the table is the journal's work
// alone.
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
            // An entry at place p takes 6 - p slot writes. done runs from 0, the table still
            // untouched, to all of them, where only the journal is left to remove: place 3 gives 0
            // to 3.
            for (int done = 0; done <= kRecordCount - place + 1; ++done) {
                store(cutOff(oldTable(), place, kEntry, done) + kTail);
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
    // The completed entry's 5 seconds hold place 1, so 7 seconds must get place 2. Ranking before
    // completing would miss that entry, and the journal would then meet slots that match neither
    // of its images.
    const InsertOutcome outcome = file.insertRanked(7, second);
    ASSERT_EQ(outcome.failure(), InsertFailure::None) << outcome.message();
    EXPECT_EQ(outcome.value(), 2) << "ranked in the completed table";
    EXPECT_EQ(stored(), tableAfter(completed, 2, second) + kTail);
    EXPECT_FALSE(journalLeft());
}

TEST_F(TableJournalTest, ATornOrForeignJournalIsDroppedAndTheTableKept) {
    const std::string whole = journalOf(tableAfter(oldTable(), 3, kEntry));
    std::string flippedImage = whole;
    // One byte changes and the length stays right, here and in flippedHash, so only the comparison
    // with the hash can tell.
    flippedImage[whole.size() - 100] ^= 0x20;
    std::string flippedHash = whole;
    flippedHash[whole.size() - 2] ^= 0x01;

    // The same bytes in another folder: a table of its own, of the same size.
    const TempFolder other;
    const fs::path otherTable = highScorePath(other.path());
    writeBytes(otherTable, tableAfter(oldTable(), 1, HighScoreRecord("someone else", "2 sec")));

    // The first eight and the last do not parse. The other two are whole and well hashed: one is
    // refused because the stored slots match neither of its images, the other for its name alone,
    // though its slots would fit.
    const std::vector<std::pair<std::string, std::string>> journals{
        {"empty", ""},
        {"cut in the first line", whole.substr(0, 10)},
        {"cut after the header", whole.substr(0, whole.find("slots"))},
        {"cut in the slots", whole.substr(0, whole.size() - 300)},
        {"cut before the hash", whole.substr(0, whole.size() - 25)},
        {"cut before its last byte", whole.substr(0, whole.size() - 1)},
        {"a byte of the slots changed", flippedImage},
        {"a digit of the hash changed", flippedHash},
        {"of a table holding other times",
         journalBytes({"highscores.dat", kTable + kTail.size(), readBytes(otherTable),
                       tableAfter(readBytes(otherTable), 3, kEntry)})},
        {"of another table's name", journalBytes({"other.dat", kTable + kTail.size(), oldTable(),
                                                  tableAfter(oldTable(), 3, kEntry)})},
        {"far too big", whole + std::string(8000, 'x')},
    };
    for (const auto& [what, bytes] : journals) {
        for (const Access& access : accesses()) {
            // Both files are set up anew for each access, because the one before has removed the
            // journal.
            store(oldTable() + kTail);
            writeBytes(journal(), bytes);
            access.run(file);
            EXPECT_EQ(stored(), oldTable() + kTail) << what << ", " << access.name;
            EXPECT_FALSE(journalLeft()) << what << ", " << access.name;
        }
    }
}

TEST_F(TableJournalTest, AnEmptyTableIsMadeAnewAndAJournalBesideItDropped) {
    writeBytes(journal(), journalOf(tableAfter(oldTable(), 1, kEntry)));
    store("");
    // A table of zero bytes is replaced by the built-in one, and true says that it was written.
    // The journal belongs to the lost content, so its entry must not turn up at place 1.
    EXPECT_TRUE(file.ensureTable());
    EXPECT_EQ(file.readAll()[0].name(), HighScoreRecord("Ivy Quickhands", "").name());
    EXPECT_FALSE(journalLeft());
}

TEST_F(TableJournalTest, AnInsertionLeavesNoJournalBehind) {
    // What gets ranked is the 25 passed in, not the record's own text "5 sec", which would have
    // gone to place 1.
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
    // Runs after the base class has stored the table, so both folders exist. Mode 0755 lets
    // another user enter and list them but not create or remove files; each test then sets the
    // table's own mode.
    JournalPermissions() {
        fs::permissions(folder.path(), static_cast<fs::perms>(0755));
        fs::permissions(dat().parent_path(), static_cast<fs::perms>(0755));
    }
};

// A player who may read the table but not write it is never locked out by a journal it needs:
// the table is read as the journal leaves it, the player is told, and the journal is kept for
// the owner, who finishes it.
TEST_F(JournalPermissions, ATableThePlayerCannotWriteIsReadAsItsJournalLeavesItAndTheJournalKept) {
    const std::string left = cutOff(oldTable(), 1, kEntry, 2) + kTail;
    store(left);
    const std::string kept = journalOf(tableAfter(oldTable(), 1, kEntry));
    writeBytes(journal(), kept);
    fs::permissions(dat(), static_cast<fs::perms>(0444));
    // In the completed table the entry has place 1 and the holders have moved down by one, so
    // record 5 is holder 4, although the file itself stays cut off.
    const std::vector<std::function<bool(const HighScoreFile&)>> reads{
        [](const HighScoreFile& f) { return f.readAll()[0] == kEntry; },
        [](const HighScoreFile& f) { return f.readRecord(1) == kEntry; },
        [](const HighScoreFile& f) { return f.readRecord(5) == holder(4); },
    };
    for (std::size_t i = 0; i < reads.size(); ++i) {
        EXPECT_TRUE(testing::asUnprivileged([&] {
            // A new reader for each read, so that told counts the notices of that read alone:
            // exactly one.
            HighScoreFile reader(folder.path(), oldTable());
            std::vector<std::string> told;
            reader.setNotices([&](const std::string& notice) { told.push_back(notice); });
            const bool asTheJournalLeavesIt = reads[i](reader);
            return asTheJournalLeavesIt && told.size() == 1 &&
                   told[0].find(journal().string()) != std::string::npos &&
                   told[0].find("Permission denied") != std::string::npos &&
                   told[0].find("kept") != std::string::npos;
        })) << "read "
            << i;
        EXPECT_EQ(readBytes(journal()), kept);
        EXPECT_EQ(stored(), left);
    }
    // The owner, who may write the table, completes the insertion.
    fs::permissions(dat(), static_cast<fs::perms>(0644));
    EXPECT_EQ(file.readAll()[0], kEntry);
    EXPECT_EQ(stored(), tableAfter(oldTable(), 1, kEntry) + kTail);
    EXPECT_FALSE(journalLeft());
}

TEST_F(JournalPermissions, AFolderThePlayerCannotWriteStillTakesTheInsertionInPlace) {
    // Anyone may write the table, but in a folder of mode 0555 another user cannot create a file,
    // hence no journal. The slots are then written without one, and 15 seconds still gets place 2.
    fs::permissions(dat(), static_cast<fs::perms>(0666));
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
    store(oldTable());
    // Declared outside the block so that the limit is lifted before the outcome and the files are
    // checked; the 0 is only a start value, overwritten inside.
    InsertOutcome outcome = InsertOutcome::of(0);
    {
        const testing::FileSizeLimit limit(kTable);
        outcome = file.insertRanked(45, kEntry);
    }
    EXPECT_EQ(outcome.failure(), InsertFailure::None) << outcome.message();
    EXPECT_EQ(outcome.value(), 5);
    EXPECT_EQ(stored(), tableAfter(oldTable(), 5, kEntry));
    EXPECT_FALSE(journalLeft()) << "the journal begun is removed";
}

TEST_F(TableJournalTest, OnlyAJournalMakesAReadWaitForTheExclusiveLock) {
    using namespace std::chrono_literals;
    // Keeps a shared lock until the test ends: other readers get in beside it, but nobody gets the
    // exclusive lock. The patience of 100 ms keeps the vain wait short.
    const testing::LockHolder reader(dat(), false);
    file.setLockPatience({100ms, {}});
    EXPECT_EQ(file.readAll()[0], holder(1)) << "no journal: the shared lock is enough";

    const std::string kept = journalOf(tableAfter(oldTable(), 1, kEntry));
    writeBytes(journal(), kept);
    try {
        (void)file.readAll();
        ADD_FAILURE() << "no error";
    } catch (const HighScoreFileError& error) {
        // Completing a journal writes to the table, so this read needs the exclusive lock. When
        // its patience runs out it fails as Busy and leaves journal and table as they were, for a
        // later access to finish.
        EXPECT_EQ(error.step(), Step::Busy) << error.what();
    }
    EXPECT_EQ(readBytes(journal()), kept);
    EXPECT_EQ(stored(), oldTable() + kTail);
}

TEST_F(TableJournalTest, SomethingOtherThanAFileAtTheJournalsNameIsDropped) {
    // Opening a named pipe for reading normally blocks until a writer comes, so an access cannot
    // simply open whatever bears the journal's name. The read has to return, and the pipe has to
    // be gone.
    ASSERT_EQ(::mkfifo(journal().c_str(), 0644), 0);
    EXPECT_EQ(file.readAll()[0], holder(1));
    EXPECT_FALSE(journalLeft());
}
#endif

}  // namespace
}  // namespace tavlora::scores
