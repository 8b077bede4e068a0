// The journal is no way in: it finishes only an insertion of this very table, made by someone who
// may write the table, wherever the table's folder was copied or restored to; nothing of the
// table's is reached through a link that another player could have planted; and no journal,
// however broken, crashes the game or locks a player out of the table.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "journal_beside_table.h"
#include "scores/file_io.h"
#include "scores/high_score_file.h"
#include "scores/record_file.h"
#include "scores/table_journal.h"
#include "scores/table_location.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>

#include "as_unprivileged.h"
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

class JournalTrust : public testing::JournalBesideTableTest {
protected:
    // The journal an insertion at place into the old table leaves, of a table of size bytes.
    [[nodiscard]] static std::string journalAt(int place, std::uint64_t size = kTable + 26) {
        return journalBytes(
            {"highscores.dat", size, oldTable(), tableAfter(oldTable(), place, kEntry)});
    }
    // Every access the game makes, each of which may meet the journal first.
    void everyAccess(const HighScoreFile& table) const {
        (void)table.readAll();
        (void)table.readRecord(5);
        table.checkWritable();
    }
};

// A whole journal finishes its insertion in any copy of the folder: nothing in it says where on a
// disk the table lay, and a byte appended to the table changes none of its slots.
TEST_F(JournalTrust, AJournalFinishesItsInsertionInACopyOfTheFolderOrAfterAnAppendedByte) {
    const std::string torn = cutOff(oldTable(), 2, kEntry, 2) + kTail;
    const std::string done = tableAfter(oldTable(), 2, kEntry) + kTail;
    const struct {
        const char* what;
        std::function<fs::path(const fs::path& folder)> place;  // where the table goes on
        std::string tail;
    } moves[] = {
        {"the folder copied elsewhere",
         [](const fs::path& from) {
             static const TempFolder copy;
             fs::remove_all(copy.path() / "highscores");
             fs::copy(from / "highscores", copy.path() / "highscores", fs::copy_options::recursive);
             return copy.path();
         },
         ""},
        {"the table copied over itself (a new file)",
         [](const fs::path& from) {
             const fs::path table = highScorePath(from);
             const std::string bytes = readBytes(table);
             fs::remove(table);
             writeBytes(table, bytes);
             return from;
         },
         ""},
        {"a byte appended to the table",
         [](const fs::path& from) {
             const fs::path table = highScorePath(from);
             writeBytes(table, readBytes(table) + "!");
             return from;
         },
         "!"},
    };
    for (const auto& move : moves) {
        store(torn);
        writeBytes(journal(), journalAt(2));
        const fs::path now = move.place(folder.path());
        const HighScoreFile moved(now);
        EXPECT_EQ(moved.readAll()[1], kEntry) << move.what;
        EXPECT_EQ(readBytes(highScorePath(now)), done + move.tail) << move.what;
        EXPECT_FALSE(fs::exists(fs::symlink_status(TableJournal(moved.path()).path())))
            << move.what;
    }
}

// A stale journal never turns back a table that moved on: a backup restored over the table
// (whatever inode it gets), a table deleted to start afresh, a later insertion.
TEST_F(JournalTrust, AStaleJournalNeverOverwritesARestoredOrFreshTable) {
    const std::string backup =
        tableAfter(oldTable(), 1, HighScoreRecord("from the backup", "3 sec")) + kTail;
    const std::string stale = journalAt(4);

    // Restored: removed, copied back, the journal of a killed insertion still beside it.
    store(cutOff(oldTable(), 4, kEntry, 1) + kTail);
    writeBytes(journal(), stale);
    fs::remove(dat());
    writeBytes(dat(), backup);
    everyAccess(file);
    EXPECT_EQ(stored(), backup);
    EXPECT_FALSE(journalLeft());

    // Deleted to start afresh: the fresh table is the seed, nothing of the old scores.
    writeBytes(journal(), stale);
    fs::remove(dat());
    const HighScoreFile fresh(folder.path(), oldTable());
    EXPECT_TRUE(fresh.ensureTable());
    EXPECT_FALSE(journalLeft()) << "the journal of a table that is gone goes with it";
    everyAccess(fresh);
    EXPECT_EQ(stored(), oldTable());
}

// The journal's parser meets any bytes, and a table of any length: nothing but a
// HighScoreFileError ever leaves the scores library, and nothing is written from it.
TEST_F(JournalTrust, NoJournalAndNoShortTableCrashesAnAccess) {
    const std::vector<std::string> tables{"", "x", oldTable().substr(0, 300),
                                          oldTable().substr(0, 359), oldTable().substr(0, 404)};
    const std::vector<std::string> journals{
        journalAt(1), journalAt(3, 405), journalBytes({"highscores.dat", 300, "", ""}),
        "tavlora high-score journal 2\ntable highscores.dat size 99999999999999999999999\n",
        std::string(5000, '\n')};
    for (const std::string& table : tables) {
        for (const std::string& kept : journals) {
            store(table);
            writeBytes(journal(), kept);
            for (const auto& access : std::vector<std::function<void()>>{
                     [&] { (void)file.readAll(); },
                     [&] { (void)file.readRecord(5); },
                     [&] { file.checkWritable(); },
                     [&] { (void)file.insertRanked(1, kEntry); },
                     [&] { (void)file.ensureTable(); },
                     [&] { (void)file.wholeTableAsSettled(); },
                 }) {
                try {
                    access();
                } catch (const HighScoreFileError&) {
                    // told to the player as any other failure of the table
                } catch (const std::exception& error) {
                    ADD_FAILURE() << "a table of " << table.size() << " bytes: " << error.what();
                }
            }
            if (table.size() > 0) {
                EXPECT_EQ(stored(), table) << "a table of " << table.size() << " bytes";
            }
        }
    }
}

// A link or a folder at the journal's name is no journal: the table is read, and an insertion
// goes in (in place, told, beside a folder that cannot be removed).
TEST_F(JournalTrust, ALinkOrAFolderAtTheJournalsNameNeverLocksThePlayerOut) {
    struct Thing {
        const char* what;
        std::function<void(const fs::path&)> plant;
        bool stays;
    };
    std::vector<Thing> things{
        {"a folder", [](const fs::path& at) { fs::create_directory(at); }, true},
    };
#ifndef _WIN32  // links of the C++ library's making are POSIX only
    things.push_back({"a dangling link",
                      [](const fs::path& at) { fs::create_symlink("/nowhere/at/all", at); },
                      false});
    things.push_back({"a link to a whole journal of the table",
                      [this](const fs::path& at) {
                          const fs::path elsewhere = folder.path() / "kept-journal";
                          writeBytes(elsewhere, journalAt(1));
                          fs::create_symlink(elsewhere, at);
                      },
                      false});
#endif
    for (const auto& thing : things) {
        store(oldTable() + kTail);
        fs::remove_all(journal());
        thing.plant(journal());
        std::vector<std::string> told;
        HighScoreFile table(folder.path());
        table.setNotices([&](const std::string& notice) { told.push_back(notice); });
        EXPECT_EQ(table.readAll()[0], holder(1)) << thing.what;
        EXPECT_EQ(stored(), oldTable() + kTail) << thing.what << ": nothing applied";
        const InsertOutcome outcome = table.insertRanked(15, kEntry);
        EXPECT_EQ(outcome.failure(), InsertFailure::None) << thing.what << outcome.message();
        EXPECT_EQ(table.readAll()[1], kEntry) << thing.what;
        EXPECT_EQ(journalLeft(), thing.stays) << thing.what;
        if (thing.stays) {
            ASSERT_FALSE(told.empty()) << thing.what;
            EXPECT_NE(told[0].find(journal().string()), std::string::npos) << told[0];
        } else {
            EXPECT_TRUE(told.empty()) << thing.what;
        }
        fs::remove_all(journal());
    }
}

#ifndef _WIN32
// Who may have made a journal, for each kind of table: a table of owner 1000, group 500.
TEST(JournalMaker, OnlySomeoneWhoMayWriteTheTableIsTrusted) {
    const auto file = [](std::uint32_t owner, std::uint32_t group, std::uint32_t mode) {
        FileFacts facts;
        facts.owner = owner;
        facts.group = group;
        facts.mode = mode;
        return facts;
    };
    const std::uint32_t player = 2000;
    const std::uint32_t stranger = 3000;
    const std::uint32_t nobody = 65534;  // a member of its own group 65534
    const FileFacts shared = file(1000, 500, 0664);
    const FileFacts sharedWithNobody = file(1000, nobody, 0664);
    const FileFacts own = file(1000, 500, 0644);
    const FileFacts everyone = file(1000, 500, 0666);
    FileFacts twoNames = file(1000, 500, 0664);
    twoNames.links = 2;
    FileFacts pipe = file(1000, 500, 0664);
    pipe.kind = "a named pipe";
    FileFacts linked = file(1000, 500, 0664);
    linked.throughLink = true;
    const struct {
        const char* what;
        FileFacts journal;
        FileFacts table;
        bool trusted;
    } cases[] = {
        {"the table's owner's", file(1000, 500, 0664), shared, true},
        {"this player's", file(player, 500, 0664), shared, true},
        {"this player's, of another group, writing as the owner", file(player, 1, 0644), own, true},
        {"the administrator's", file(0, 0, 0644), own, true},
        {"a stranger's, beside a table only its owner writes", file(stranger, 500, 0644), own,
         false},
        {"a stranger's with the table's group, not a member of it", file(stranger, 500, 0664),
         shared, false},
        {"a member's of the table's group", file(nobody, nobody, 0664), sharedWithNobody, true},
        {"a member's, of another group than the table's", file(nobody, nobody, 0644), shared,
         false},
        {"anyone's, beside a table everyone may write", file(stranger, 7, 0644), everyone, true},
        {"granting everyone write", file(1000, 500, 0666), shared, false},
        {"granting its group write where the table does not", file(1000, 500, 0664), own, false},
        {"granting another group write", file(1000, 501, 0664), shared, false},
        {"with a second name", twoNames, shared, false},
        {"a named pipe", pipe, shared, false},
        {"reached through a link", linked, shared, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(madeByAWriterOf(c.journal, c.table, player), c.trusted) << c.what;
    }
}

// A well-made journal of the table that someone who may not write the table planted (a 1777
// folder, the owner's 0644 table) is never applied: the table stays as it is, the player plays on.
TEST_F(JournalTrust, AJournalPlantedBySomeoneWhoMayNotWriteTheTableIsNeverApplied) {
    fs::permissions(folder.path(), static_cast<fs::perms>(0755));
    fs::permissions(dat().parent_path(), static_cast<fs::perms>(01777));
    fs::permissions(dat(), static_cast<fs::perms>(0644));
    ASSERT_TRUE(testing::asUnprivileged([this] {
        writeBytes(journal(), journalAt(1));
        return true;
    }));
    everyAccess(file);
    EXPECT_EQ(stored(), oldTable() + kTail);
    EXPECT_FALSE(journalLeft()) << "root may remove it from the sticky folder";

    // As the owner who may not remove it (the folder is sticky and the journal another's): it
    // is left alone, the table read as it is, an insertion written in place.
    const TempFolder owned;
    fs::permissions(owned.path(), static_cast<fs::perms>(0755));
    ASSERT_EQ(::chown(owned.path().c_str(), 65534, 65534), 0);
    fs::path tableFolder = owned.path() / "highscores";
    fs::create_directory(tableFolder);
    fs::permissions(tableFolder, static_cast<fs::perms>(01777));
    const fs::path ownersTable = highScorePath(owned.path());
    writeBytes(ownersTable, oldTable() + kTail);
    ASSERT_EQ(::chown(ownersTable.c_str(), 65534, 65534), 0);
    const fs::path planted = TableJournal(ownersTable).path();
    writeBytes(planted, journalBytes({"highscores.dat", kTable + kTail.size(), oldTable(),
                                      tableAfter(oldTable(), 1, kEntry)}));
    ASSERT_EQ(::chown(planted.c_str(), 1, 1), 0);  // a stranger's
    EXPECT_TRUE(testing::asUnprivileged([&] {
        HighScoreFile owners(owned.path());
        std::vector<std::string> told;
        owners.setNotices([&](const std::string& notice) { told.push_back(notice); });
        const bool read = owners.readAll()[0] == holder(1) && owners.readRecord(5) == holder(5);
        const InsertOutcome outcome = owners.insertRanked(15, kEntry);
        return read && outcome.failure() == InsertFailure::None && owners.readAll()[1] == kEntry &&
               !told.empty() &&
               told[0].find("not made by a player who may write") != std::string::npos;
    }));
    EXPECT_EQ(readBytes(ownersTable), tableAfter(oldTable(), 2, kEntry) + kTail);
}

// A journal is made as the table is: whoever may read the table may read it, nobody else, and
// its group is the table's, so that every player who may write the table may settle it.
TEST_F(JournalTrust, TheJournalIsMadeWithTheTablesPermissionsAndGroup) {
    for (const unsigned mode : {0600U, 0640U, 0664U, 0666U}) {
        fs::permissions(dat(), static_cast<fs::perms>(mode));
        ASSERT_EQ(::chown(dat().c_str(), 0, 65534), 0);
        const mode_t mask = ::umask(077);
        std::error_code error;
        FileDescriptor table =
            FileDescriptor::open(dat(), FileDescriptor::Access::WriteOnly, Links::Refuse, error);
        ASSERT_FALSE(error) << error.message();
        const FileFacts facts = table.facts(error);
        const TableJournal journaled(dat());
        EXPECT_FALSE(journaled.write(journaled.openFolder(), journalAt(1), facts, table)) << mode;
        ::umask(mask);
        struct stat made {};
        ASSERT_EQ(::lstat(journal().c_str(), &made), 0);
        EXPECT_EQ(made.st_mode & 07777, mode) << "a table of mode " << std::oct << mode;
        EXPECT_EQ(made.st_gid, 65534U) << mode;
        fs::remove(journal());
    }
}

// A link at the table's name is followed only in a folder that nobody else may write, where only
// the player could have put it; elsewhere it is refused by name, and never written through.
TEST_F(JournalTrust, ALinkAtTheTablesNameIsFollowedOnlyInAFolderOfThePlayersOwn) {
    const fs::path target = folder.path() / "elsewhere.dat";
    writeBytes(target, oldTable() + kTail);
    fs::remove(dat());
    fs::create_symlink(target, dat());
    for (const unsigned mode : {0755U, 02775U, 01777U, 0757U}) {
        fs::permissions(dat().parent_path(), static_cast<fs::perms>(mode));
        const bool own = mode == 0755U;
        try {
            EXPECT_EQ(file.readAll()[0], holder(1)) << std::oct << mode;
            EXPECT_EQ(file.insertRanked(1, kEntry).failure(), InsertFailure::None);
            EXPECT_TRUE(own) << "followed in a folder of mode " << std::oct << mode;
        } catch (const HighScoreFileError& error) {
            EXPECT_FALSE(own) << error.what();
            EXPECT_EQ(error.step(), Step::Link) << error.what();
            EXPECT_NE(std::string(error.what()).find(dat().string()), std::string::npos);
            EXPECT_NE(std::string(error.what()).find("symbolic link"), std::string::npos);
        }
        writeBytes(target, oldTable() + kTail);
    }
    fs::permissions(dat().parent_path(), static_cast<fs::perms>(0755));
}

// The table beside the program as a link in a folder others may write: neither used nor copied;
// the player's own table is made from the installed one, and the player is told why.
TEST_F(JournalTrust, ALinkBesideTheProgramInASharedFolderIsNeitherUsedNorCopied) {
    const fs::path secret = folder.path() / "secret";
    writeBytes(secret, std::string(kTable, 's'));
    fs::remove(dat());
    fs::create_symlink(secret, dat());
    fs::permissions(dat().parent_path(), static_cast<fs::perms>(02775));
    const TempFolder data;
    writeBytes(highScorePath(data.path()), oldTable());
    const TempFolder player;
    const TableLocation location = chooseTableLocation(folder.path(), data.path(), player.path());
    EXPECT_TRUE(location.perPlayer);
    EXPECT_EQ(location.freshTable, oldTable());
    EXPECT_NE(location.notice.find(dat().string()), std::string::npos) << location.notice;
}

// A player who may not write the table beside the program gets their own copy of it as its
// journal leaves it, not its torn bytes.
TEST_F(JournalTrust, APlayersOwnTableIsMadeFromTheTableAsItsJournalLeavesIt) {
    store(cutOff(oldTable(), 1, kEntry, 3) + kTail);
    writeBytes(journal(), journalAt(1));
    fs::permissions(folder.path(), static_cast<fs::perms>(0755));
    fs::permissions(dat().parent_path(), static_cast<fs::perms>(0755));
    fs::permissions(dat(), static_cast<fs::perms>(0644));
    fs::permissions(journal(), static_cast<fs::perms>(0644));
    const TempFolder player;
    fs::permissions(player.path(), static_cast<fs::perms>(0777));
    EXPECT_TRUE(testing::asUnprivileged([&] {
        const TableLocation location =
            chooseTableLocation(folder.path(), folder.path(), player.path());
        return location.perPlayer && location.freshTable == tableAfter(oldTable(), 1, kEntry);
    }));
    EXPECT_TRUE(journalLeft()) << "nothing written, nothing removed";
}
// A chain of links is followed by the game one hop at a time, and only through links that
// nobody but the player could have made: one in a folder that others may write ends it, by name,
// before anything is written through it.
TEST_F(JournalTrust, ALinkChainIsFollowedOnlyThroughFoldersOfThePlayersOwn) {
    const fs::path target = folder.path() / "ground" / "table.dat";
    const fs::path own = folder.path() / "own";
    const fs::path shared = folder.path() / "shared";
    for (const fs::path& made : {target.parent_path(), own, shared}) {
        fs::create_directories(made);
    }
    fs::permissions(shared, static_cast<fs::perms>(0777));
    fs::create_symlink(target, own / "hop");
    fs::create_symlink(target, shared / "hop");
    const struct {
        fs::path first;  // where the table's own link leads
        bool followed;
    } chains[] = {{own / "hop", true}, {shared / "hop", false}};
    for (const auto& chain : chains) {
        writeBytes(target, oldTable() + kTail);
        fs::remove(dat());
        fs::create_symlink(chain.first, dat());
        try {
            EXPECT_EQ(file.insertRanked(1, kEntry).failure(), InsertFailure::None);
            EXPECT_TRUE(chain.followed) << chain.first;
            EXPECT_EQ(readBytes(target).substr(0, HighScoreRecord::kSize), kEntry.bytes());
        } catch (const HighScoreFileError& error) {
            EXPECT_FALSE(chain.followed) << error.what();
            EXPECT_EQ(error.step(), Step::Link) << error.what();
            EXPECT_NE(std::string(error.what()).find(chain.first.string()), std::string::npos)
                << error.what();
            EXPECT_EQ(readBytes(target), oldTable() + kTail);
        }
        EXPECT_EQ(linkNotFollowed(dat(), Links::FollowInPrivateFolder),
                  chain.followed ? fs::path() : chain.first);
    }
}

// A table of two names in a folder that others may write may be any file of the player's given
// the table's name: it is read, never written, never copied; in a folder of the player's own
// it is the player's own doing, and written as ever.
TEST_F(JournalTrust, ATableOfASecondNameInASharedFolderIsReadButNeverWrittenOrCopied) {
    fs::create_hard_link(dat(), folder.path() / "second name");
    for (const unsigned mode : {0755U, 02775U, 01777U}) {
        fs::permissions(dat().parent_path(), static_cast<fs::perms>(mode));
        const bool own = mode == 0755U;
        store(oldTable() + kTail);
        EXPECT_EQ(file.readAll()[0], holder(1)) << std::oct << mode;
        EXPECT_EQ(file.wholeTableAsSettled().has_value(), own) << std::oct << mode;
        try {
            EXPECT_EQ(file.insertRanked(1, kEntry).failure(), InsertFailure::None);
            EXPECT_TRUE(own) << "written in a folder of mode " << std::oct << mode;
        } catch (const HighScoreFileError& error) {
            EXPECT_FALSE(own) << error.what();
            EXPECT_EQ(error.step(), Step::Link) << error.what();
            EXPECT_NE(std::string(error.what()).find("2 names"), std::string::npos) << error.what();
            EXPECT_EQ(readBytes(folder.path() / "second name"), oldTable() + kTail);
        }
    }
    fs::permissions(dat().parent_path(), static_cast<fs::perms>(0755));
}

// The lock of a table's writers is theirs alone: read and write for exactly those who may write
// the table, whatever the mask; one that grants more, or a link in its place, is made anew.
TEST_F(JournalTrust, TheWritersLockOpensOnlyToTheTablesWriters) {
    fs::path lock = dat();
    lock += "-lock";
    const struct {
        unsigned table;
        const char* planted;  // "": none; "wide": a lock anyone may open; "link"
        unsigned lock;        // 0: none made
    } cases[] = {
        {0644, "", 0600}, {0664, "", 0660},     {0640, "", 0600},     {0600, "", 0},
        {0666, "", 0},    {0644, "wide", 0600}, {0644, "link", 0600},
    };
    const mode_t mask = ::umask(0);
    for (const auto& c : cases) {
        fs::remove(lock);
        if (std::string(c.planted) == "wide") {
            writeBytes(lock, "");
            fs::permissions(lock, static_cast<fs::perms>(0666));
        } else if (std::string(c.planted) == "link") {
            fs::create_symlink(folder.path() / "elsewhere", lock);
        }
        fs::permissions(dat(), static_cast<fs::perms>(c.table));
        EXPECT_EQ(file.insertRanked(1, kEntry).failure(), InsertFailure::None);
        const fs::file_status status = fs::symlink_status(lock);
        if (c.lock == 0) {
            EXPECT_FALSE(fs::exists(status)) << std::oct << c.table;
        } else {
            EXPECT_TRUE(fs::is_regular_file(status)) << std::oct << c.table << " " << c.planted;
            EXPECT_EQ(static_cast<unsigned>(status.permissions()), c.lock)
                << std::oct << c.table << " " << c.planted;
        }
        store(oldTable() + kTail);
    }
    ::umask(mask);
}
// A folder put in the place of the table's folder after an access opened it (a link to another
// one) takes none of the access's removals, looks or flushes: they stay in the folder opened.
// Reached through its path again, such a link in a folder others may write is not followed.
TEST_F(JournalTrust, TheJournalsNamesStayInTheFolderTheAccessOpened) {
    const fs::path opened = dat().parent_path();
    const fs::path elsewhere = folder.path() / "elsewhere";
    fs::create_directory(elsewhere);
    writeBytes(elsewhere / "highscores.dat-journal", "not the game's");
    writeBytes(TableJournal(dat()).path(), "the game's");
    std::error_code error;
    const OpenFolder held = OpenFolder::open(opened, error);
    ASSERT_FALSE(error) << error.message();
    const fs::path moved = folder.path() / "moved";
    fs::rename(opened, moved);
    fs::create_symlink(elsewhere, opened);
    EXPECT_TRUE(held.has("highscores.dat-journal", error));
    held.remove("highscores.dat-journal", error);
    EXPECT_FALSE(error) << error.message();
    EXPECT_FALSE(fs::exists(moved / "highscores.dat-journal"));
    EXPECT_EQ(readBytes(elsewhere / "highscores.dat-journal"), "not the game's");
    held.flush(nullptr, error);
    EXPECT_FALSE(error) << error.message();

    fs::permissions(folder.path(), static_cast<fs::perms>(01777));
    ASSERT_EQ(::lchown(opened.c_str(), 65534, 65534), 0);  // a stranger's link
    removeFile(TableJournal(dat()).path(), error);
    EXPECT_EQ(error, std::errc::too_many_symbolic_link_levels) << error.message();
    EXPECT_FALSE(somethingAt(TableJournal(dat()).path(), error));
    EXPECT_EQ(error, std::errc::too_many_symbolic_link_levels) << error.message();
    EXPECT_EQ(readBytes(elsewhere / "highscores.dat-journal"), "not the game's");
    fs::permissions(folder.path(), static_cast<fs::perms>(0755));
}

#endif

}  // namespace
}  // namespace tavlora::scores
