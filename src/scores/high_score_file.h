#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "scores/high_score_file_error.h"
#include "scores/high_score_record.h"
#include "scores/high_score_table.h"
#include "scores/record_file.h"
#include "scores/table_journal.h"
#include "timetext/outcome.h"

namespace tavlora::scores {

// <program folder>/highscores/highscores.dat
std::filesystem::path highScorePath(const std::filesystem::path& programFolder);

// Why a ranked insertion wrote nothing.
enum class InsertFailure {
    None,               // written at the place the outcome holds
    NoLongerQualifies,  // the table as stored now has five times at least as good
    StoredTimeBad,      // a stored time met while ranking does not convert (its message says)
};
// What a ranked insertion came to: the place it was written at, or why nothing was written.
using InsertOutcome = Outcome<int, InsertFailure>;

// The table file beside the program. Each call is one whole access sequence, opening and closing
// the file. A failure of the file itself (to open, read, write, lock or close it) throws
// HighScoreFileError naming the path and the reason, and so does every failure on the journal's
// path: no other exception leaves it. A ranked insertion that writes nothing because of what the
// table holds says why in its outcome instead. Reads take the file's shared lock and insertions
// its exclusive one, so that copies of the game running side by side never see or make half an
// insertion.
//
// A ranked insertion first puts what it will write in a journal beside the table (see
// TableJournal), so that one cut off by a kill or a power cut is finished, or was never begun,
// when any access next meets the journal: that access takes the exclusive lock and finishes the
// insertion from a whole journal of this table, made by someone who may write it, whose slots
// the table holds as they were before it or as they are after it; any other journal is removed.
// A journal that cannot be removed is left alone and the access goes on without it; a table the
// player may not write is read as its journal leaves it, the journal kept for someone who may.
// What a player should know of it (and of a journal that could not be removed after an
// insertion) is told through the notices, once each access.
class HighScoreFile {
public:
    explicit HighScoreFile(const std::filesystem::path& programFolder);
    // A table that, when it is missing or empty, is made from freshTable rather than the built-in
    // table.
    HighScoreFile(const std::filesystem::path& folder, std::string freshTable);

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    // How long each access waits for another program's lock, and how it spends the wait.
    void setLockPatience(LockPatience patience) { patience_ = std::move(patience); }
    // The player's own table: made, with the folders it needs, this player's alone (0600, 0700).
    void keepPrivate() { private_ = true; }
    // Where what the player should know goes (the game shows it); without one, standard error.
    void setNotices(std::function<void(const std::string&)> tell) { tell_ = std::move(tell); }

    // Read record n (1 to 5): open for reading, read it, close.
    [[nodiscard]] HighScoreRecord readRecord(int n) const;
    // Read all: open for reading, read records 1 to 5 in order, close.
    [[nodiscard]] HighScoreTable readAll() const;
    // A missing table (no file, no highscores folder) or an empty one (0 bytes) is made anew
    // from the fresh table (the shipped one unless given); any other file is left as it is for the
    // reads to judge. True when it made one. Throws HighScoreFileError (Step::Create) when it
    // cannot.
    bool ensureTable() const;

    // Whether an insertion could open the file for writing now: throws the error it would meet.
    void checkWritable() const;

    // The insertion as two copies of the game can run it at once: under the file's exclusive
    // lock, read the table as stored now, rank the time in it and insert the entry there, with
    // the journal made first and removed after. Where no journal can be made (a folder the
    // player may not add a file to, a full disk, one left that could not be removed) the
    // insertion is written in place without one. An entry written is recorded, even when its
    // journal cannot be removed afterwards (that is told).
    [[nodiscard]] InsertOutcome insertRanked(std::int32_t gametime,
                                             const HighScoreRecord& entry) const;

    // The table's five records (its last slot's filler may be missing) as its journal, if any,
    // leaves them, for a copy of its own: nothing when there is no whole table to be had, or when
    // it is a file of a second name in a folder that other players may write. Never writes.
    [[nodiscard]] std::optional<std::string> wholeTableAsSettled() const;

    // Every byte of the table (up to kMostTableSize: a bigger file is no table of the game's), a
    // journal left by an insertion that was cut off settled first, as any read settles it.
    [[nodiscard]] std::string wholeBytes() const;
    // The whole table replaced by bytes, a whole table (see whyNotAWholeTable; anything else
    // throws std::invalid_argument), as an insertion writes: under the exclusive lock, with a
    // journal of the table before and after, so that one cut off ends as the old table or the new
    // one; made first when missing. Throws HighScoreFileError.
    void replaceWhole(std::string_view bytes) const;

private:
    // Insert at place p (1 to 5): open for writing, write copy entries p to 4 as records p + 1 to
    // 5 in ascending order, then the entry as record p, close. The file is not truncated:
    // records 1 to p - 1, the filler and any bytes after the fifth slot keep their bytes.
    // A failed write puts back, as far as it can, the records already written.
    // It takes no lock unless a journal is beside the table, so two copies of the game could
    // lose an entry through it: the game inserts with insertRanked, and only tests call this,
    // through HighScoreFileSeam (tests/support/high_score_file_seam.h).
    void insertAt(int place, const HighScoreTable& copy, const HighScoreRecord& entry) const;

    // What became of a journal met by an access.
    enum class Settled {
        Clear,    // none is left
        Ignored,  // one is left that is not ours to use: the access goes on without it
        OwnName,  // the same, and journals of players' own names can be found beside it
        // The common name is free, but a journal of a player's own name is left that is not
        // ours to use: an insertion journals at the common name, a reader settles no more.
        OwnNameLeft
    };
    // Runs read with the table open for reading under its shared lock, and the table's bytes as
    // a journal left beside it has them (see journalView) when it could not be written into the
    // table.
    void readShared(const std::function<void(const RecordFile&, const std::optional<std::string>&)>&
                        read) const;
    // Settles a journal left beside the table, and any of players' own names beside it:
    // finished into the table when it is one of this table's insertions, else removed. The first
    // takes the table open for writing under its exclusive lock; the second opens and locks it
    // itself.
    // Both look in folder, the table's folder as this access opened it.
    Settled settleJournal(const OpenFolder& folder, const RecordFile& table) const;
    Settled settleJournal(const OpenFolder& folder) const;
    // One journal, the common one or one of a player's own name, settled so.
    Settled settleJournal(const TableJournal& journal, const OpenFolder& folder,
                          const RecordFile& table, bool ownNamesFound) const;
    // What a journal that was cut off holds, finished into the table: an insertion's slots, or a
    // replacement's and the table cut to its end.
    void finishInsertion(const TableJournal& journal, const RecordFile& table,
                         std::string_view stored, std::string_view after,
                         std::optional<std::uint64_t> sizeAfter) const;
    // Runs write, which changes the table open as file (of those facts) and puts its bytes back
    // should it fail, under a journal of content: at the journal's common name, or under a name of
    // this player's own beside something there that could not be removed; in place where neither
    // can be made.
    void writeJournaled(const OpenFolder& folder, const RecordFile& file, Settled settled,
                        const JournalContent& content, const FileFacts& facts,
                        const std::function<void()>& write) const;
    // The table's bytes (up to kMostTableSize) as the journal beside it leaves them, without
    // writing anything: an insertion's first bytes before the rest as stored, or every byte of a
    // replacement, where it ends. Nothing when there is no journal of this table's.
    [[nodiscard]] std::optional<std::string> journalView(const OpenFolder& folder,
                                                         const RecordFile& reader) const;
    // The two ways ensureTable makes a table: an empty file filled in place, a missing one made
    // beside it and linked into place.
    bool fillEmptyTable() const;
    bool makeMissingTable() const;
    void tell(const std::string& notice) const;
    // Tells that the table is shown as a journal leaves it that this player could not write in,
    // for cannotFinish, and that the journal is kept.
    void tellJournalKept(const std::string& cannotFinish) const;

    std::filesystem::path path_;
    std::string freshTable_;
    TableJournal journal_;
    LockPatience patience_;
    std::function<void(const std::string&)> tell_;
    bool private_ = false;

    friend struct HighScoreFileSeam;
};

}  // namespace tavlora::scores
