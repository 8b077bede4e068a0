// A whole table taken from a file (the page's Load): what a whole table is, by its size and its
// times; the table replaced by one, byte for byte and ending where it ends, under the journal;
// and a replacement cut off at any of its writes ending, at the next access, as the new table.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "journal_beside_table.h"
#ifndef _WIN32
#include "as_unprivileged.h"
#endif
#include "scores/high_score_file.h"
#include "scores/table_journal.h"
#include "scores/whole_table.h"

namespace tavlora::scores {
namespace {

using testing::holder;
using testing::kEntry;
using testing::kTable;
using testing::kTail;
using testing::oldTable;
using testing::tableAfter;

// A table of size bytes: the journal tests' new one (the entry at place 1), its last slot cut or
// filled out with bytes of its own.
std::string newTable(std::size_t size) {
    std::string bytes = tableAfter(oldTable(), 1, kEntry);
    bytes.resize(size, 'z');
    return bytes;
}

TEST(WholeTable, IsFiveRecordsWithOrWithoutTheLastFillerUpToItsBound) {
    struct Case {
        std::size_t size;
        std::optional<std::string> why;
    };
    const std::vector<Case> cases{
        {0, "it holds 0 bytes, fewer than the 405 of five records."},
        {404, "it holds 404 bytes, fewer than the 405 of five records."},
        {405, std::nullopt},
        {449, std::nullopt},
        {450, std::nullopt},
        {455, std::nullopt},
        {65536, std::nullopt},
        {65537, "it holds 65537 bytes, more than the 65536 that a table may have."},
    };
    for (const Case& c : cases) {
        const std::string bytes = newTable(c.size).substr(0, 65536);
        EXPECT_EQ(whyNotAWholeTable(bytes, c.size), c.why) << c.size;
    }
    // Judged by the file's size, before its bytes are read.
    EXPECT_EQ(whyNotAWholeTable(newTable(65536), 2 * 1024 * 1024),
              "it holds 2097152 bytes, more than the 65536 that a table may have.");
    std::string badTime = newTable(450);
    badTime.replace(2 * kSlotSize + 20, 25, std::string("600000 hrs").append(15, ' '));
    EXPECT_EQ(whyNotAWholeTable(badTime, badTime.size()),
              "the time in place 3, \"600000 hrs\", is not a time the game can read.");
}

TEST(JournalBytes, AReplacementsJournalGivesItsContentAndNoCutOrChangedByteDoes) {
    const JournalContent content{"highscores.dat", kTable + kTail.size(), oldTable() + kTail,
                                 newTable(405), 405};
    const std::string bytes = journalBytes(content);
    const std::optional<JournalContent> parsed = parseJournal(bytes);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->tableSize, content.tableSize);
    EXPECT_EQ(parsed->before, content.before);
    EXPECT_EQ(parsed->after, content.after);
    EXPECT_EQ(parsed->sizeAfter, std::optional<std::uint64_t>(405));
    for (std::size_t size = 0; size < bytes.size(); size += 7) {
        EXPECT_FALSE(parseJournal(bytes.substr(0, size))) << "cut at " << size;
    }
    std::string changed = bytes;
    changed[bytes.size() / 2] ^= 1;
    EXPECT_FALSE(parseJournal(changed));
    // An after image that is no whole table's size, or a before image cut short, is no journal.
    EXPECT_FALSE(parseJournal(journalBytes(
        {"highscores.dat", kTable + kTail.size(), oldTable() + kTail, newTable(404), 404})));
    EXPECT_FALSE(parseJournal(
        journalBytes({"highscores.dat", kTable + kTail.size(), oldTable(), newTable(405), 405})));
}

class WholeTableReplacement : public testing::JournalBesideTableTest {};

TEST_F(WholeTableReplacement, EndsWhereTheNewTableEndsAndLeavesNoJournal) {
    for (const std::size_t size :
         {std::size_t{405}, std::size_t{455}, std::size_t{450}, std::size_t{65536}}) {
        file.replaceWhole(newTable(size));
        EXPECT_EQ(stored(), newTable(size)) << size;
        EXPECT_EQ(file.wholeBytes(), newTable(size)) << size;
        EXPECT_FALSE(journalLeft()) << size;
    }
    EXPECT_EQ(file.readAll()[0].name(), kEntry.name());
}

TEST_F(WholeTableReplacement, OfBytesThatAreNoWholeTableWritesNothing) {
    EXPECT_THROW(file.replaceWhole(newTable(404)), std::invalid_argument);
    EXPECT_THROW(file.replaceWhole(newTable(65537)), std::invalid_argument);
    EXPECT_EQ(stored(), oldTable() + kTail);
}

TEST_F(WholeTableReplacement, MadeWhenTheTableIsMissing) {
    std::filesystem::remove(dat());
    file.replaceWhole(newTable(405));
    EXPECT_EQ(stored(), newTable(405));
}

// A replacement cut off after each of its writes (slot by slot, then the new end) leaves its
// journal; the next access, a read, finishes it: every byte the new table's, and where it ends.
TEST_F(WholeTableReplacement, CutOffAtAnyWriteIsFinishedByTheNextAccess) {
    const std::string before = oldTable() + kTail;
    for (const std::size_t size : {std::size_t{405}, std::size_t{565}}) {
        const std::string after = newTable(size);
        const std::string kept =
            journalBytes({"highscores.dat", before.size(), before, after, after.size()});
        const std::size_t slots = (size + kSlotSize - 1) / kSlotSize;
        for (std::size_t done = 0; done <= slots; ++done) {
            std::string left = before;
            for (std::size_t slot = 0; slot < done; ++slot) {
                const std::size_t at = slot * kSlotSize;
                const std::string written = after.substr(at, kSlotSize);
                left.resize(std::max(left.size(), at + written.size()));
                left.replace(at, written.size(), written);
            }
            store(left);
            testing::writeBytes(journal(), kept);
            EXPECT_EQ(file.readAll()[0].name(), kEntry.name()) << size << " after " << done;
            EXPECT_EQ(stored(), after) << size << " after " << done;
            EXPECT_FALSE(journalLeft()) << size << " after " << done;
        }
    }
}

#ifndef _WIN32
// In a folder that others may write, a replacement cut off under a journal of a name of the
// player's own (its common name held by a stranger's file) is found and finished by the next
// access, read or replacement, as one at the common name is.
TEST_F(WholeTableReplacement, CutOffUnderANameOfThePlayersOwnIsFinishedByTheNextAccess) {
    namespace fs = std::filesystem;
    fs::permissions(dat().parent_path(), fs::perms::all);
    const std::string before = oldTable() + kTail;
    const std::string after = newTable(405);
    fs::path ownName = journal();
    ownName += "-own-cut";
    for (const bool byRead : {true, false}) {
        store(after.substr(0, kSlotSize) + before.substr(kSlotSize));
        testing::writeBytes(
            ownName, journalBytes({"highscores.dat", before.size(), before, after, after.size()}));
        if (byRead) {
            EXPECT_EQ(file.wholeBytes(), after);
        } else {
            file.replaceWhole(newTable(455));
        }
        EXPECT_EQ(stored(), byRead ? after : newTable(455)) << byRead;
        EXPECT_FALSE(fs::exists(ownName)) << byRead;
        EXPECT_FALSE(journalLeft()) << byRead;
    }
}

// A player who may not write the table, meeting a replacement that was cut off as it shrank the
// table, is shown the new table byte for byte and where it ends, and would seed a table of their
// own from it; the journal is kept for a player who may write the table, who finishes it.
TEST_F(WholeTableReplacement, CutOffIsSeenWholeByAPlayerWhoMayNotWriteTheTable) {
    namespace fs = std::filesystem;
    fs::permissions(folder.path(), static_cast<fs::perms>(0755));
    fs::permissions(dat().parent_path(), static_cast<fs::perms>(0755));
    const std::string before = oldTable() + kTail;
    const std::string after = newTable(405);
    const std::string left = after.substr(0, kSlotSize) + before.substr(kSlotSize);
    store(left);
    const std::string kept =
        journalBytes({"highscores.dat", before.size(), before, after, after.size()});
    testing::writeBytes(journal(), kept);
    EXPECT_TRUE(testing::asUnprivileged([&] {
        HighScoreFile reader(folder.path(), oldTable());
        reader.setNotices([](const std::string&) {});
        return reader.wholeBytes() == after && reader.wholeTableAsSettled() == after &&
               reader.readAll()[0].name() == kEntry.name();
    }));
    EXPECT_EQ(stored(), left);
    EXPECT_EQ(testing::readBytes(journal()), kept);
    EXPECT_EQ(file.wholeBytes(), after);
    EXPECT_EQ(stored(), after);
    EXPECT_FALSE(journalLeft());
}
#endif

// A journal of a replacement of a table that moved on since (a backup restored) is removed and
// the table kept.
TEST_F(WholeTableReplacement, OfATableThatMovedOnIsNeverFinished) {
    const std::string moved = tableAfter(oldTable(), 2, holder(9)) + kTail;
    store(moved);
    testing::writeBytes(journal(), journalBytes({"highscores.dat", kTable + kTail.size(),
                                                 oldTable() + kTail, newTable(405), 405}));
    (void)file.readAll();
    EXPECT_EQ(stored(), moved);
    EXPECT_FALSE(journalLeft());
}

}  // namespace
}  // namespace tavlora::scores
