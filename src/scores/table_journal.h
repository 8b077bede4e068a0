#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "scores/record_file.h"

namespace tavlora::scores {

// The redo journal of a ranked insertion: <table>-journal in the table's folder, written and put
// on the disk, folder entry and all, before the insertion touches the table, and removed once the
// table holds the insertion. A journal found later was left by an insertion that was cut off (a
// kill, a crash, a power cut): whole, it is written into the table, which completes the
// insertion; torn, the table was never touched, and it is dropped.
//
// It is text lines around the bytes of the five slots as the table holds them after the
// insertion, filler included:
//
//   tavlora high-score journal 1
//   table highscores.dat size 450 id 2049:1234567
//   slots 450
//   <the 450 bytes>fnv1a64 0123456789abcdef
//
// The identity line tells a journal of this table from one of another (its name, its size, which
// an insertion never changes, and the file's identity on its volume); the last line is the FNV-1a
// 64-bit hash of everything before it, so that a journal cut short or damaged anywhere is known.
// The file that may be as short as its fifth record (405 bytes) has a shorter image.
//
// Every failure throws HighScoreFileError (Step::Journal) naming the journal and the reason.
class TableJournal {
public:
    explicit TableJournal(const std::filesystem::path& table);

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

    // Whether anything stands at the journal's name: one look, all a read costs when none does.
    [[nodiscard]] bool present() const;
    // The journal's bytes (at most a few kilobytes are read: a bigger file is no journal of ours);
    // nothing when it is gone. Something other than a regular file there reads as no bytes.
    [[nodiscard]] std::optional<std::string> read() const;
    // Makes the journal (it must not exist yet), writes bytes and puts them on the disk, then the
    // folder's entry for it. False when it cannot be made for want of permission in the folder
    // or of room on the disk, with nothing left behind: the insertion then goes on in place
    // without it, as it needs neither. Any other failure throws, with nothing left behind.
    [[nodiscard]] bool write(std::string_view bytes) const;
    // Removes the journal and puts the removal on the disk; a journal already gone is no failure.
    void remove() const;
    // Removes it after a failure that is already being reported: nothing of this one is said.
    void discard() const noexcept;

private:
    std::filesystem::path path_;
};

// The line that tells the table's journal from another's: its name, and the size and identity on
// its volume of the file open as the table.
[[nodiscard]] std::string journalIdentity(const std::filesystem::path& table,
                                          const RecordFile::Identity& file);
// How many bytes of the table a journal holds: the five slots, or as much of them as the file has.
[[nodiscard]] std::uint64_t journalImageSize(std::uint64_t tableSize);
// The journal of an insertion that leaves the table of that identity holding image.
[[nodiscard]] std::string journalBytes(std::string_view identity, std::string_view image);
// The image a journal holds when it is whole and of the table of that identity, imageSize bytes;
// nothing when it is torn, damaged or of another table.
[[nodiscard]] std::optional<std::string> journalImage(std::string_view journal,
                                                      std::string_view identity,
                                                      std::uint64_t imageSize);
// FNV-1a, 64 bits.
[[nodiscard]] std::uint64_t fnv1a64(std::string_view bytes);

}  // namespace tavlora::scores
