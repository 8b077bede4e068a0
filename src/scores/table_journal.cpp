#include "scores/table_journal.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>

#include "scores/high_score_file_error.h"
#include "scores/high_score_table.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tavlora::scores {

namespace {

using Step = HighScoreFileError::Step;

constexpr std::string_view kMagic = "tavlora high-score journal 1\n";
// Far more than any journal of ours: the header lines, five slots and the hash.
constexpr std::size_t kMostRead = 4096;

std::error_code lastError() {
    return {errno, std::generic_category()};
}

// "Could not <what> the high-score journal <path>: <reason>"
[[noreturn]] void fail(const std::filesystem::path& journal, std::error_code reason,
                       const std::string& what) {
    throw HighScoreFileError(Step::Journal, journal, reason,
                             "Could not " + what + " the high-score journal " + pathText(journal) +
                                 ": " + reason.message());
}

// A journal that cannot be made here, where the in-place insertion needs nothing new: no right
// to add a file to the folder, a read-only file system, or no room on the disk (a file-size
// limit is as good as a full disk).
bool cannotBeMadeHere(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
        case EROFS:
        case ENOSPC:
        case EFBIG:
#ifdef EDQUOT
        case EDQUOT:
#endif
            return true;
        default:
            return false;
    }
}

bool noRoom(int error) {
    return error == ENOSPC || error == EFBIG
#ifdef EDQUOT
           || error == EDQUOT
#endif
        ;
}

#ifdef _WIN32
// Not inherited by programs started meanwhile, as the table's own handles are not.
int createFile(const std::filesystem::path& path) {
    return ::_wopen(path.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY | _O_NOINHERIT,
                    _S_IREAD | _S_IWRITE);
}
int openForReading(const std::filesystem::path& path) {
    return ::_wopen(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}
long long writeFile(int fd, const char* data, std::size_t size) {
    return ::_write(fd, data, static_cast<unsigned>(size));
}
long long readFile(int fd, char* data, std::size_t size) {
    return ::_read(fd, data, static_cast<unsigned>(size));
}
int flushFile(int fd) {
    return ::_commit(fd);
}
int closeFile(int fd) {
    return ::_close(fd);
}
int removeFile(const std::filesystem::path& path) {
    return ::_wunlink(path.c_str());
}
bool isRegularFile(int fd) {
    struct _stat64 status {};
    return ::_fstat64(fd, &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFREG;
}
bool lookAt(const std::filesystem::path& path) {
    struct _stat64 status {};
    return ::_wstat64(path.c_str(), &status) == 0;
}
// Windows has no way to put a folder's entries on the disk: FlushFileBuffers takes a file's
// handle, and a folder's can only be had with backup rights. NTFS logs its changes to folders in
// its own journal, so the file's own flush is all there is to do.
void syncFolder(const std::filesystem::path& /*journal*/) {}
#else
int createFile(const std::filesystem::path& path) {
    return ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOCTTY, 0644);
}
// Without blocking: a named pipe put at the journal's name must not stall the game.
int openForReading(const std::filesystem::path& path) {
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
}
long long writeFile(int fd, const char* data, std::size_t size) {
    return ::write(fd, data, size);
}
long long readFile(int fd, char* data, std::size_t size) {
    return ::read(fd, data, size);
}
int flushFile(int fd) {
    return ::fsync(fd);
}
int closeFile(int fd) {
    return ::close(fd);
}
int removeFile(const std::filesystem::path& path) {
    return ::unlink(path.c_str());
}
bool isRegularFile(int fd) {
    struct stat status {};
    return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}
bool lookAt(const std::filesystem::path& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}
// Puts the folder's entry for the journal (its making or its removal) on the disk: without it a
// power cut could lose a journal whose bytes were flushed.
void syncFolder(const std::filesystem::path& journal) {
    const std::filesystem::path folder = journal.parent_path();
    int fd = -1;
    do {
        fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (errno == EACCES || errno == EPERM) {
            // A folder that may be written but not listed cannot be opened to be synced; the
            // journal still guards the insertion against a kill or a crash of the game.
            return;
        }
        fail(journal, lastError(), "open the folder to put on the disk");
    }
    // Some file systems cannot sync a folder (EINVAL): their entries need no sync of their own.
    if (::fsync(fd) != 0 && errno != EINVAL) {
        const std::error_code reason = lastError();
        ::close(fd);
        fail(journal, reason, "put on the disk the folder entry of");
    }
    if (::close(fd) != 0) {
        fail(journal, lastError(), "close the folder of");
    }
}
#endif

std::string hex64(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

std::string header(std::string_view identity, std::uint64_t imageSize) {
    std::string text(kMagic);
    text += identity;
    text += "\nslots " + std::to_string(imageSize) + "\n";
    return text;
}

std::string hashLine(std::string_view before) {
    return "fnv1a64 " + hex64(fnv1a64(before)) + "\n";
}

}  // namespace

TableJournal::TableJournal(const std::filesystem::path& table) : path_(table) {
    path_ += "-journal";  // appended as a path: a name in no code page survives
}

bool TableJournal::present() const {
    if (lookAt(path_)) {
        return true;
    }
    if (errno == ENOENT || errno == ENOTDIR) {
        return false;
    }
    fail(path_, lastError(), "look for");
}

std::optional<std::string> TableJournal::read() const {
    int fd = -1;
    do {
        fd = openForReading(path_);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (errno == ENOENT) {
            return std::nullopt;
        }
        fail(path_, lastError(), "open");
    }
    std::string bytes;
    if (isRegularFile(fd)) {
        bytes.resize(kMostRead);
        std::size_t done = 0;
        while (done < bytes.size()) {
            const long long got = readFile(fd, bytes.data() + done, bytes.size() - done);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                const std::error_code reason = lastError();
                closeFile(fd);
                fail(path_, reason, "read");
            }
            if (got == 0) {
                break;
            }
            done += static_cast<std::size_t>(got);
        }
        bytes.resize(done);
    }
    if (closeFile(fd) != 0) {
        fail(path_, lastError(), "close");
    }
    return bytes;
}

bool TableJournal::write(std::string_view bytes) const {
    int fd = -1;
    do {
        fd = createFile(path_);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (cannotBeMadeHere(errno)) {
            return false;
        }
        fail(path_, lastError(), "make");
    }
    // Gives up on the journal: false when for want of room, else the failure.
    const auto giveUp = [&](int error, const std::string& what, bool open) -> bool {
        if (open) {
            closeFile(fd);
        }
        removeFile(path_);
        if (noRoom(error)) {
            return false;
        }
        fail(path_, {error, std::generic_category()}, what);
    };
    std::size_t done = 0;
    while (done < bytes.size()) {
        const long long put = writeFile(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put < 0) {
            return giveUp(errno, "write", true);
        }
        if (static_cast<std::size_t>(put) < bytes.size() - done) {
            return giveUp(ENOSPC, "write", true);  // a short write: the disk is full
        }
        done += static_cast<std::size_t>(put);
    }
    // Some files cannot be flushed (EINVAL): that is no failure of the write.
    if (flushFile(fd) != 0 && errno != EINVAL) {
        return giveUp(errno, "put on the disk", true);
    }
    if (closeFile(fd) != 0) {
        return giveUp(errno, "close", false);
    }
    try {
        syncFolder(path_);
    } catch (const HighScoreFileError&) {
        removeFile(path_);
        throw;
    }
    return true;
}

void TableJournal::remove() const {
    if (removeFile(path_) != 0 && errno != ENOENT) {
        fail(path_, lastError(), "remove");
    }
    syncFolder(path_);
}

void TableJournal::discard() const noexcept {
    removeFile(path_);
}

std::string journalIdentity(const std::filesystem::path& table, const RecordFile::Identity& file) {
    return "table " + pathText(table.filename()) + " size " + std::to_string(file.size) + " id " +
           file.id;
}

std::uint64_t journalImageSize(std::uint64_t tableSize) {
    return std::min<std::uint64_t>(tableSize, kRecordCount * kSlotSize);
}

std::string journalBytes(std::string_view identity, std::string_view image) {
    std::string bytes = header(identity, image.size());
    bytes += image;
    bytes += hashLine(bytes);
    return bytes;
}

std::optional<std::string> journalImage(std::string_view journal, std::string_view identity,
                                        std::uint64_t imageSize) {
    const std::string expected = header(identity, imageSize);
    if (journal.size() < expected.size() + imageSize ||
        journal.substr(0, expected.size()) != expected) {
        return std::nullopt;
    }
    const std::size_t end = expected.size() + static_cast<std::size_t>(imageSize);
    if (journal.substr(end) != hashLine(journal.substr(0, end))) {
        return std::nullopt;
    }
    return std::string(journal.substr(expected.size(), static_cast<std::size_t>(imageSize)));
}

std::uint64_t fnv1a64(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char byte : bytes) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

}  // namespace tavlora::scores
