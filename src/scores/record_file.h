#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace tavlora::scores {

// How long a lock held by another program is waited for, and how the wait is spent between
// tries: the game keeps its window alive meanwhile, tools and tests just sleep.
struct LockPatience {
    std::chrono::milliseconds limit{2000};
    std::function<void(std::chrono::milliseconds)> pause;  // empty: sleep
};

// An existing regular file (or a symbolic link to one) opened for reading only or for writing
// only, read and written at byte offsets. Opening for writing never creates or truncates: bytes
// not written stay as they were. Anything else in its place (a pipe, a device) is never opened in
// a way that could block. Every step is checked and a failure throws HighScoreFileError.
class RecordFile {
public:
    enum class Access { ReadOnly, WriteOnly };

    RecordFile(std::filesystem::path path, Access access);
    // Makes a new, empty file that must not exist yet; throws HighScoreFileError.
    static void create(const std::filesystem::path& path);
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;
    // Closes a file still open (only after an error was thrown); that close is not checked.
    ~RecordFile();

    // Exactly size bytes at offset; a file that ends sooner is an error.
    [[nodiscard]] std::string readAt(std::uint64_t offset, std::size_t size, int record) const;
    void writeAt(std::uint64_t offset, std::string_view bytes, int record) const;
    // Takes the exclusive advisory lock on the file (flock on POSIX, LockFileEx on Windows),
    // trying again within patience while another program holds it; then throws Step::Busy.
    // Copies of the game take it for their insertions. It is released by the close.
    void lockExclusive(const LockPatience& patience = {}) const;
    // The same for a shared lock: readers take it so that they never see an insertion half done.
    void lockShared(const LockPatience& patience = {}) const;
    // Asks the system to put what was written on the disk.
    void flush() const;
    // The open file's size and its identity on its volume: device and inode on POSIX, the
    // volume's serial number and the file's index on Windows.
    struct Identity {
        std::uint64_t size = 0;
        std::string id;
    };
    [[nodiscard]] Identity identity() const;
    // The checked close; the file is closed afterwards even when it reports an error.
    void close();

private:
    void lock(bool exclusive, const LockPatience& patience) const;
    // Where the file ends, for a read that found its end before readUpTo.
    [[nodiscard]] std::uint64_t endOfFile(std::uint64_t readUpTo) const;

    std::filesystem::path path_;
    int descriptor_ = -1;
};

}  // namespace tavlora::scores
