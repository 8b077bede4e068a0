#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace tavlora::scores {

// An existing file opened for reading only or for writing only, read and written at byte
// offsets. Opening for writing never creates or truncates: bytes not written stay as they were.
// Every step is checked and a failure throws HighScoreFileError.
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
    // Waits for the exclusive advisory lock on the file (flock on POSIX, LockFileEx on Windows).
    // Other copies of the game take it for their insertions; plain readers do not. It is
    // released by the close.
    void lockExclusive() const;
    // Waits for a shared lock: readers take it so that they never see an insertion half done.
    void lockShared() const;
    // Asks the system to put what was written on the disk.
    void flush() const;
    // The checked close; the file is closed afterwards even when it reports an error.
    void close();

private:
    std::filesystem::path path_;
    int descriptor_ = -1;
};

}  // namespace tavlora::scores
