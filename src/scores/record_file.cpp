#include "scores/record_file.h"

#include <cerrno>
#include <cstring>

#include "scores/high_score_file_error.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace tavlora::scores {

namespace {

using Step = HighScoreFileError::Step;

#ifdef _WIN32
int openFile(const std::filesystem::path& path, int flags) {
    return ::_wopen(path.c_str(), flags | _O_BINARY);
}
constexpr int kReadOnly = _O_RDONLY;
constexpr int kWriteOnly = _O_WRONLY;
long long readFileAt(int fd, char* data, std::size_t size, std::uint64_t offset) {
    if (::_lseeki64(fd, static_cast<long long>(offset), SEEK_SET) < 0) {
        return -1;
    }
    return ::_read(fd, data, static_cast<unsigned>(size));
}
long long writeFileAt(int fd, const char* data, std::size_t size, std::uint64_t offset) {
    if (::_lseeki64(fd, static_cast<long long>(offset), SEEK_SET) < 0) {
        return -1;
    }
    return ::_write(fd, data, static_cast<unsigned>(size));
}
int closeFile(int fd) {
    return ::_close(fd);
}
#else
int openFile(const std::filesystem::path& path, int flags) {
    return ::open(path.c_str(), flags | O_CLOEXEC);
}
constexpr int kReadOnly = O_RDONLY;
constexpr int kWriteOnly = O_WRONLY;
long long readFileAt(int fd, char* data, std::size_t size, std::uint64_t offset) {
    return ::pread(fd, data, size, static_cast<off_t>(offset));
}
long long writeFileAt(int fd, const char* data, std::size_t size, std::uint64_t offset) {
    return ::pwrite(fd, data, size, static_cast<off_t>(offset));
}
int closeFile(int fd) {
    return ::close(fd);
}
#endif

std::error_code lastError() {
    return {errno, std::generic_category()};
}

// "Could not <what> the high-score file <path><how>: <reason>"
[[noreturn]] void fail(Step step, const std::filesystem::path& path, std::error_code reason,
                       const std::string& what, const std::string& how = {}) {
    std::string message = "Could not " + what + " the high-score file " + path.string() + how;
    if (reason) {
        message += ": " + reason.message();
    }
    throw HighScoreFileError(step, path, reason, message);
}

std::string recordName(int record) {
    return "record " + std::to_string(record) + " of";
}

}  // namespace

RecordFile::RecordFile(std::filesystem::path path, Access access) : path_(std::move(path)) {
    const bool reading = access == Access::ReadOnly;
    do {
        descriptor_ = openFile(path_, reading ? kReadOnly : kWriteOnly);
    } while (descriptor_ < 0 && errno == EINTR);
    if (descriptor_ < 0) {
        fail(Step::Open, path_, lastError(), "open", reading ? " for reading" : " for writing");
    }
}

RecordFile::~RecordFile() {
    if (descriptor_ >= 0) {
        closeFile(descriptor_);
    }
}

std::string RecordFile::readAt(std::uint64_t offset, std::size_t size, int record) const {
    std::string bytes(size, '\0');
    std::size_t done = 0;
    while (done < size) {
        const long long got =
            readFileAt(descriptor_, bytes.data() + done, size - done, offset + done);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail(Step::Read, path_, lastError(), "read " + recordName(record));
        }
        if (got == 0) {
            std::string message =
                "Could not read " + recordName(record) + " the high-score file " + path_.string() +
                ": the file ends at byte " + std::to_string(offset + done) +
                ", before the end of the record at byte " + std::to_string(offset + size);
            throw HighScoreFileError(Step::TooShort, path_, {}, message);
        }
        done += static_cast<std::size_t>(got);
    }
    return bytes;
}

void RecordFile::writeAt(std::uint64_t offset, std::string_view bytes, int record) const {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const long long put =
            writeFileAt(descriptor_, bytes.data() + done, bytes.size() - done, offset + done);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            // A write that takes nothing without an error is a full disk in all but name.
            const std::error_code reason =
                put < 0 ? lastError() : std::make_error_code(std::errc::no_space_on_device);
            fail(Step::Write, path_, reason, "write " + recordName(record));
        }
        done += static_cast<std::size_t>(put);
    }
}

void RecordFile::close() {
    const int descriptor = descriptor_;
    descriptor_ = -1;
    // close is not retried after EINTR: the descriptor is released either way on Linux.
    if (closeFile(descriptor) != 0) {
        fail(Step::Close, path_, lastError(), "close");
    }
}

}  // namespace tavlora::scores
