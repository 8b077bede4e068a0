#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "scores/file_io.h"

namespace tavlora::scores {

// What a ranked insertion keeps in its journal: the table it is for (the name and size, which an
// insertion never changes) and the table's first bytes, the five slots filler and all, as they
// stood before the insertion and as they will stand after it. A replacement of the whole table
// (a table loaded from a file) keeps the table's bytes before it, up to kMostTableSize, and every
// byte of the table after it, which ends there.
struct JournalContent {
    std::string tableName;
    std::uint64_t tableSize = 0;
    std::string before;
    std::string after;  // an insertion's as long as before
    // The table's size after a replacement; none for an insertion, which never changes it.
    std::optional<std::uint64_t> sizeAfter = std::nullopt;
};

// The journal as it is stored: text lines around the two images, and the FNV-1a 64-bit hash of
// everything before it, so that a journal cut short or damaged anywhere is known:
//
//   tavlora high-score journal 2
//   table highscores.dat size 476
//   slots 450
//   <the 450 bytes before><the 450 bytes after>
//   fnv1a64 0123456789abcdef
//
// A replacement's lines say what the table becomes: "table highscores.dat size 476 becomes 405"
// and "slots 476 405", the two images as long as that.
//
// Nothing in it says where the table lies on a disk: a copy of the folder, a restored backup or
// the same disk mounted elsewhere keeps it meaningful.
[[nodiscard]] std::string journalBytes(const JournalContent& content);
// The content of a whole, well-formed journal; nothing when it is torn, damaged or not one.
[[nodiscard]] std::optional<JournalContent> parseJournal(std::string_view bytes);
// How many bytes of a table of that size its journal holds: the five slots, or as much of them as
// the file has.
[[nodiscard]] std::uint64_t journalImageSize(std::uint64_t tableSize);

// What the table's bytes as stored now say of a journal, slot by slot: every slot holds its
// after bytes (the insertion is in the table, nothing is left to write); every slot holds its
// before or its after bytes (the insertion was cut off in this table, and is to be finished);
// anything else (another table, a table restored or moved on, one too short) is no insertion
// of this table. A replacement is judged the same way over every slot of either image, and is
// finished only once the table ends where the after image does; tableBytes must then hold the
// table's bytes up to kMostTableSize and one more.
enum class JournalFit { Finished, ToFinish, Foreign };
[[nodiscard]] JournalFit fitOf(const JournalContent& journal, std::string_view tableName,
                               std::string_view tableBytes);

// Whether a journal could only have been made by someone who may write the table, so that
// writing it into the table gives nobody a way in: a regular file of one name, reached through
// no link, owned by the table's owner, by this player or by the administrator, or by a member
// of the table's group carrying that group where the table lets its group write, or by anyone
// where the table lets everyone write; and granting write to nobody the table does not.
[[nodiscard]] bool madeByAWriterOf(const FileFacts& journal, const FileFacts& table,
                                   std::uint32_t player);

// The redo journal of a ranked insertion: <table>-journal in the table's folder, made with the
// table's permissions and group, written and put on the disk, folder entry and all, before the
// insertion touches the table, and removed once the table holds the insertion. A journal found
// later was left by an insertion that was cut off (a kill, a crash, a power cut).
//
// Where something that is no journal of the table's holds that name and cannot be removed (a
// stranger's file in a sticky folder), an insertion uses a name of its player's own,
// <table>-journal-<user>-<random>, which every access in a folder that others may write looks
// for (and any access that meets something at the common name), and judges as it judges the
// common one. Every name is reached in the table's folder as one access opened it.
class TableJournal {
public:
    explicit TableJournal(const std::filesystem::path& table);

    // The table's folder, opened for one access: the journal's names are looked for, made,
    // removed and listed in it. Throws HighScoreFileError (Step::Journal) when it cannot.
    [[nodiscard]] OpenFolder openFolder() const;

    // What stands beside the table: something at the journal's common name, and the journals
    // of players' own names (POSIX), in the order of their names. Those are listed where others
    // may write the folder or the common name is taken; listed is false when the folder cannot
    // be listed (so that none is made there). Where only this player may write the folder and
    // nothing is at the common name, two looks and no listing.
    struct Beside {
        bool common = false;
        std::vector<TableJournal> ownNames;
        bool listed = false;
        [[nodiscard]] bool any() const { return common || !ownNames.empty(); }
    };
    // Throws HighScoreFileError (Step::Journal) when it cannot look.
    [[nodiscard]] Beside lookBeside(const OpenFolder& folder) const;
    // A fresh name of this player's own for a journal of the same table.
    [[nodiscard]] TableJournal ownName() const;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

    // A journal as found: its bytes and what the file is; or why it could not be read.
    struct Found {
        std::string bytes;
        FileFacts facts;
        std::error_code unreadable;  // set when it could not be opened or read (a link, no access)
    };
    // What stands at the journal's name, never following a link (at most a few kilobytes are
    // read: a bigger file is no journal of ours); nothing when it is gone.
    [[nodiscard]] std::optional<Found> read() const;

    // Makes the journal (nothing may stand at its name), open to nobody else until it has the
    // table's permission bits and group, then writes bytes and puts them on the disk, then the
    // folder's entry for it. Gives the reason it cannot be made here (no right to add a file to the
    // folder, a read-only or full disk, something in its place), with nothing left behind: the
    // insertion then goes on in place without it. Any other failure throws, with nothing left
    // behind.
    [[nodiscard]] std::error_code write(const OpenFolder& folder, std::string_view bytes,
                                        const FileFacts& table,
                                        const FileDescriptor& tableFile) const;
    // Removes the journal and puts the removal on the disk (a journal already gone is no
    // failure); the error when it cannot. tableFile stands in for a folder that cannot be opened.
    [[nodiscard]] std::error_code remove(const OpenFolder& folder,
                                         const FileDescriptor& tableFile) const;
    // Removes it after a failure that is already being reported: nothing of this one is said.
    void discard(const OpenFolder& folder) const noexcept;
    // The same where no folder is open for an access (before a table is made).
    void discard() const noexcept;

private:
    TableJournal() = default;

    std::filesystem::path path_;
};

// FNV-1a, 64 bits.
[[nodiscard]] std::uint64_t fnv1a64(std::string_view bytes);

}  // namespace tavlora::scores
