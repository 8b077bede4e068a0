#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "scores/file_io.h"
#include "scores/writers_lock.h"

namespace tavlora::scores {

// How long a lock held by another program is waited for, and how the wait is spent between
// tries: the game keeps its window alive meanwhile, tools and tests just sleep.
struct LockPatience {
    std::chrono::milliseconds limit{2000};
    std::function<void(std::chrono::milliseconds)> pause;  // empty: sleep
};

// An existing regular file opened for reading only or for writing only, read and written at byte
// offsets. Opening for writing never creates or truncates: bytes not written stay as they were.
// Anything else in its place (a pipe, a device) is never opened in a way that could block. A
// symbolic link at its name is followed only in a folder that nobody but this player may write,
// where nobody else could have put it there. Every step is checked and a failure throws
// HighScoreFileError.
class RecordFile {
public:
    enum class Access { ReadOnly, WriteOnly };

    RecordFile(std::filesystem::path path, Access access);
    // Makes a new, empty file that must not exist yet, with permission bits mode less the
    // process's mask; throws HighScoreFileError.
    static void create(const std::filesystem::path& path, std::uint32_t mode = 0644);

    // Exactly size bytes at offset; a file that ends sooner is an error.
    [[nodiscard]] std::string readAt(std::uint64_t offset, std::size_t size, int record) const;
    // Up to size bytes at offset: fewer when the file ends sooner.
    [[nodiscard]] std::string readUpTo(std::uint64_t offset, std::size_t size) const;
    void writeAt(std::uint64_t offset, std::string_view bytes, int record) const;
    // Makes the file end at size (a whole table replaced by a shorter or longer one).
    void resize(std::uint64_t size) const;
    // Takes the exclusive advisory lock on the file (flock on POSIX, LockFileEx on Windows),
    // trying again within patience while another program holds it; then throws Step::Busy.
    // Copies of the game take it for their insertions. It is released by the close.
    void lockExclusive(const LockPatience& patience = {}) const;
    // The same for a shared lock: readers take it so that they never see an insertion half done.
    // Where some may read the table who may not write it, both are taken on the lock of its
    // writers (see WritersLock), which a reader who may not write cannot take: such a reader
    // takes none, and is unlocked().
    void lockShared(const LockPatience& patience = {}) const;
    // A reader that took no lock: an insertion may go on while it reads.
    [[nodiscard]] bool unlocked() const { return unlocked_; }
    // Asks the system to put what was written on the disk.
    void flush() const;
    // What the open file is, its size, owner, group and permissions.
    [[nodiscard]] FileFacts facts() const;
    // What it was when it was opened: which file it is has not changed since.
    [[nodiscard]] const FileFacts& openedFacts() const { return opened_; }
    [[nodiscard]] const FileDescriptor& descriptor() const { return file_; }
    // The checked close; the file is closed afterwards even when it reports an error.
    void close();

    // A file of more than one name in a folder that others may write is never opened for writing.
    [[nodiscard]] bool secondNameInSharedFolder() const;

private:
    // Tries to lock within patience: false when another program held it all the while.
    [[nodiscard]] bool waitForLock(int descriptor, bool exclusive,
                                   const LockPatience& patience) const;
    [[noreturn]] void busy() const;
    // Throws Step::Link naming the link on the way that the open would not follow, if any.
    void refuseLink(const char* how, std::error_code reason) const;
    void lock(bool exclusive, const LockPatience& patience) const;
    // Where the file ends, for a read that found its end before readUpTo.
    [[nodiscard]] std::uint64_t endOfFile(std::uint64_t readUpTo) const;

    std::filesystem::path path_;
    FileDescriptor file_;
    FileFacts opened_;  // as it was opened
    mutable std::optional<WritersLock> writersLock_;
    mutable bool unlocked_ = false;
};

}  // namespace tavlora::scores
