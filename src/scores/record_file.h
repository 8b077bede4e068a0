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
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;
    // Closes a file still open (only after an error was thrown); that close is not checked.
    ~RecordFile();

    // Exactly size bytes at offset; a file that ends sooner is an error.
    [[nodiscard]] std::string readAt(std::uint64_t offset, std::size_t size, int record) const;
    void writeAt(std::uint64_t offset, std::string_view bytes, int record) const;
    // The checked close; the file is closed afterwards even when it reports an error.
    void close();

private:
    std::filesystem::path path_;
    int descriptor_ = -1;
};

}  // namespace tavlora::scores
