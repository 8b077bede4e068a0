#include "scores/record_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

#include "scores/high_score_file_error.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tavlora::scores {

namespace {

using Step = HighScoreFileError::Step;

#ifdef _WIN32
// Not inherited by programs started meanwhile: a child holding the handle would hold the lock.
int openFile(const std::filesystem::path& path, int flags) {
    return ::_wopen(path.c_str(), flags | _O_BINARY | _O_NOINHERIT);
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
// Windows enforces byte-range locks on reads and writes, so the lock is taken on one byte far
// past the end of any table: it then works as an advisory lock, like flock. It never waits:
// a lock held elsewhere fails with EWOULDBLOCK.
int tryLockFile(int fd, bool exclusive) {
    OVERLAPPED lockByte{};
    lockByte.OffsetHigh = 0x7FFFFFFF;
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    if (::LockFileEx(handle, flags, 0, 1, 0, &lockByte) == 0) {
        errno = ::GetLastError() == ERROR_LOCK_VIOLATION ? EWOULDBLOCK : EACCES;
        return -1;
    }
    return 0;
}
// What stands at the path when it is not a regular file; empty when it is one or is missing.
std::string otherKindAt(const std::filesystem::path& path) {
    struct _stat64 status {};
    if (::_wstat64(path.c_str(), &status) != 0 || (status.st_mode & _S_IFMT) == _S_IFREG) {
        return {};
    }
    return (status.st_mode & _S_IFMT) == _S_IFDIR ? "a folder" : "a device";
}
std::string otherKindOpen(int /*fd*/) {
    return {};
}
int flushFile(int fd) {
    return ::_commit(fd);
}
#else
// Opened without blocking, so that a pipe or a device that slipped in after the look at the
// path cannot stall the game; for a regular file the flag makes no difference and is cleared.
int openFile(const std::filesystem::path& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd >= 0) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    }
    return fd;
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
// Never waits: a lock held elsewhere fails with EWOULDBLOCK.
int tryLockFile(int fd, bool exclusive) {
    int result = 0;
    do {
        result = ::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return result;
}
std::string kindOf(mode_t mode) {
    switch (mode & S_IFMT) {
        case S_IFREG:
            return {};
        case S_IFDIR:
            return "a folder";
        case S_IFIFO:
            return "a named pipe";
        case S_IFSOCK:
            return "a socket";
        case S_IFCHR:
            return "a character device";
        case S_IFBLK:
            return "a block device";
        default:
            return "not a plain file";
    }
}
// What stands at the path when it is not a regular file (symbolic links followed); empty when
// it is one or when nothing can be seen there (the open then says why).
std::string otherKindAt(const std::filesystem::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? kindOf(status.st_mode) : std::string();
}
std::string otherKindOpen(int fd) {
    struct stat status {};
    return ::fstat(fd, &status) == 0 ? kindOf(status.st_mode) : std::string();
}
int flushFile(int fd) {
    return ::fsync(fd);
}
#endif

std::error_code lastError() {
    return {errno, std::generic_category()};
}

// "Could not <what> the high-score file <path><how>: <reason>"
[[noreturn]] void fail(Step step, const std::filesystem::path& path, std::error_code reason,
                       const std::string& what, const std::string& how = {}) {
    std::string message = "Could not " + what + " the high-score file " + pathText(path) + how;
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
    const char* how = reading ? " for reading" : " for writing";
    const auto notAFile = [&](const std::string& kind) {
        // A folder says so in the system's own words, as opening it for writing would.
        const std::error_code reason = kind == "a folder"
                                           ? std::make_error_code(std::errc::is_a_directory)
                                           : std::error_code();
        throw HighScoreFileError(Step::NotAFile, path_, reason,
                                 "Could not open the high-score file " + pathText(path_) + how +
                                     ": it is " + kind + ", not a regular file");
    };
    if (const std::string kind = otherKindAt(path_); !kind.empty()) {
        notAFile(kind);
    }
    do {
        descriptor_ = openFile(path_, reading ? kReadOnly : kWriteOnly);
    } while (descriptor_ < 0 && errno == EINTR);
    if (descriptor_ < 0) {
        fail(Step::Open, path_, lastError(), "open", how);
    }
    if (const std::string kind = otherKindOpen(descriptor_); !kind.empty()) {
        notAFile(kind);  // it changed since the look; the destructor closes it
    }
}

void RecordFile::create(const std::filesystem::path& path) {
#ifdef _WIN32
    const int fd = ::_wopen(path.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY | _O_NOINHERIT,
                            _S_IREAD | _S_IWRITE);
#else
    const int fd = ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0644);
#endif
    if (fd < 0) {
        fail(Step::Create, path, lastError(), "make");
    }
    if (closeFile(fd) != 0) {
        fail(Step::Close, path, lastError(), "close");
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
                "Could not read " + recordName(record) + " the high-score file " + pathText(path_) +
                ": the file ends at byte " + std::to_string(endOfFile(offset + done)) +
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

std::uint64_t RecordFile::endOfFile(std::uint64_t readUpTo) const {
#ifdef _WIN32
    const long long size = ::_filelengthi64(descriptor_);
#else
    struct stat status {};
    const long long size = ::fstat(descriptor_, &status) == 0 ? status.st_size : -1;
#endif
    // The size as it is now; should it have grown since the read, the read's end is the truth.
    return size >= 0 && static_cast<std::uint64_t>(size) < readUpTo
               ? static_cast<std::uint64_t>(size)
               : readUpTo;
}

void RecordFile::lock(bool exclusive, const LockPatience& patience) const {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + patience.limit;
    while (tryLockFile(descriptor_, exclusive) != 0) {
        if (errno != EWOULDBLOCK && errno != EAGAIN) {
            fail(Step::Lock, path_, lastError(), "lock");
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            throw HighScoreFileError(
                Step::Busy, path_, std::make_error_code(std::errc::resource_unavailable_try_again),
                "Could not lock the high-score file " + pathText(path_) +
                    ": another program is using the high-score table");
        }
        const std::chrono::milliseconds pause = std::min(left, std::chrono::milliseconds(20));
        if (patience.pause) {
            patience.pause(pause);
        } else {
            std::this_thread::sleep_for(pause);
        }
    }
}

void RecordFile::lockExclusive(const LockPatience& patience) const {
    lock(true, patience);
}

void RecordFile::lockShared(const LockPatience& patience) const {
    lock(false, patience);
}

void RecordFile::flush() const {
    // Some files cannot be flushed (a terminal, a pipe): that is no failure of the write.
    if (flushFile(descriptor_) != 0 && errno != EINVAL && errno != EROFS) {
        fail(Step::Write, path_, lastError(), "flush", " to the disk");
    }
}

RecordFile::Identity RecordFile::identity() const {
#ifdef _WIN32
    BY_HANDLE_FILE_INFORMATION information{};
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(descriptor_));
    if (::GetFileInformationByHandle(handle, &information) == 0) {
        fail(Step::Read, path_,
             std::error_code(static_cast<int>(::GetLastError()), std::system_category()),
             "look at");
    }
    const std::uint64_t index =
        (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow;
    const std::uint64_t size =
        (std::uint64_t{information.nFileSizeHigh} << 32) | information.nFileSizeLow;
    return {size, std::to_string(information.dwVolumeSerialNumber) + ":" + std::to_string(index)};
#else
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0) {
        fail(Step::Read, path_, lastError(), "look at");
    }
    return {static_cast<std::uint64_t>(status.st_size),
            std::to_string(static_cast<std::uint64_t>(status.st_dev)) + ":" +
                std::to_string(static_cast<std::uint64_t>(status.st_ino))};
#endif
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
