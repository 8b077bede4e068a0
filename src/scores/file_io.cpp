#include "scores/file_io.h"

#include <cerrno>
#include <chrono>
#include <thread>
#include <utility>
#include <vector>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "scores/windows_trust.h"
#else
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <deque>
#include <optional>
#ifdef __linux__
#include <linux/openat2.h>
#endif
#endif

namespace tavlora::scores {

std::error_code lastError() {
    return {errno, std::generic_category()};
}

namespace {

void setError(std::error_code& error) {
    error = lastError();
}

// What a call that moves no byte means: the end of the file for a read, a full disk for a write.
enum class Moving { Reading, Writing };

// The loop of every read and write: one call of move (the bytes it moved, or a negative count
// with errno set) after another, from the bytes done so far, until size bytes are done. An
// interrupted call is made again. Returns the bytes done; error says why it stopped short.
template <typename Move>
std::size_t moveAll(std::size_t size, Moving moving, std::error_code& error, Move move) {
    error.clear();
    std::size_t done = 0;
    while (done < size) {
        const auto moved = move(done);
        if (moved < 0 && errno == EINTR) {
            continue;
        }
        if (moved < 0) {
            setError(error);
            return done;
        }
        if (moved == 0) {
            if (moving == Moving::Writing) {
                error = std::make_error_code(std::errc::no_space_on_device);
            }
            return done;
        }
        done += static_cast<std::size_t>(moved);
    }
    return done;
}

#ifdef _WIN32
// Windows' errors in the C library's terms, which the callers and the messages use.
int errnoOf(DWORD code) {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_DELETE_PENDING:
            return EACCES;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_WRITE_PROTECT:
            return EROFS;
        case ERROR_DIRECTORY:
            return ENOTDIR;
        case ERROR_CANT_ACCESS_FILE:
        case ERROR_CANT_RESOLVE_FILENAME:
            return ELOOP;
        default:
            return EIO;
    }
}

// A link refused, in words: the C library of Windows programs has none for ELOOP. It compares
// equal to std::errc::too_many_symbolic_link_levels.
class LinkRefused : public std::error_category {
public:
    [[nodiscard]] const char* name() const noexcept override { return "link"; }
    [[nodiscard]] std::string message(int /*value*/) const override {
        return "it is reached through a symbolic link, a junction or a mount point";
    }
    [[nodiscard]] std::error_condition default_error_condition(
        int /*value*/) const noexcept override {
        return std::errc::too_many_symbolic_link_levels;
    }
};

void refuseLink(std::error_code& error) {
    static const LinkRefused category;
    error = {ELOOP, category};
}

std::error_code errorOf(DWORD code) {
    std::error_code error{errnoOf(code), std::generic_category()};
    if (error.value() == ELOOP) {
        refuseLink(error);
    }
    return error;
}

void setWindowsError(std::error_code& error) {
    error = errorOf(::GetLastError());
}

HANDLE handleOf(int descriptor) {
    return reinterpret_cast<HANDLE>(::_get_osfhandle(descriptor));
}

// A handle as a C library descriptor, in binary mode: the callers read and write bytes.
int descriptorOf(HANDLE handle, bool reading) {
    const int descriptor =
        ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), reading ? _O_RDONLY : 0);
    if (descriptor < 0) {
        ::CloseHandle(handle);
        return -1;
    }
    ::_setmode(descriptor, _O_BINARY);
    return descriptor;
}

// Other programs (a scanner, an indexer, a sync client) may read, write and remove the file while
// the game has it open: the game never stands in the way of a removal.
constexpr DWORD kSharing = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The path by which Windows knows an open file or folder; empty when it cannot say.
std::wstring finalPathOf(HANDLE handle) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = ::GetFinalPathNameByHandleW(
            handle, path.data(), static_cast<DWORD>(path.size()), FILE_NAME_NORMALIZED);
        if (length == 0) {
            return {};
        }
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(length + 1);
    }
}

// Whether an open file or folder is a reparse point, and whether it stands for another name (a
// link, a junction, a mount point): one whose tag cannot be read is taken for one.
struct Reparse {
    bool point = false;
    bool nameElsewhere = false;
};
Reparse reparseOf(HANDLE handle) {
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (::GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &tag, sizeof tag) != 0) {
        const bool point = (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
        return {point, point && windows::nameElsewhere(tag.ReparseTag)};
    }
    BY_HANDLE_FILE_INFORMATION information{};
    const bool point = ::GetFileInformationByHandle(handle, &information) != 0 &&
                       (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    return {point, point};
}

// The final path of a folder, opened as itself when asItself (a link there is refused with
// ELOOP), else as whatever reaches it. Empty with the reason when it cannot be had.
std::wstring finalPathOfFolder(const std::filesystem::path& folder, bool asItself,
                               std::error_code& error) {
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (asItself ? FILE_FLAG_OPEN_REPARSE_POINT : 0);
    const HANDLE handle = ::CreateFileW(folder.c_str(), FILE_READ_ATTRIBUTES, kSharing, nullptr,
                                        OPEN_EXISTING, flags, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        setWindowsError(error);
        return {};
    }
    std::wstring final =
        asItself && reparseOf(handle).nameElsewhere ? std::wstring() : finalPathOf(handle);
    ::CloseHandle(handle);
    if (final.empty()) {
        refuseLink(error);
    }
    return final;
}

// The final path of the folder that holds path, which must be reached through no link from the
// folder above it (the program's, reached however the player reaches it): a folder that is a
// link (a junction another player made in a folder everyone may change) is refused with ELOOP.
// Empty with the reason when it cannot be had.
std::wstring folderFinalPath(const std::filesystem::path& path, std::error_code& error) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : L".";
    std::wstring final = finalPathOfFolder(folder, true, error);
    if (final.empty() || !folder.has_parent_path() || folder.parent_path() == folder) {
        return final;
    }
    const std::wstring above = finalPathOfFolder(folder.parent_path(), false, error);
    if (above.empty()) {
        return {};
    }
    if (!windows::reachedAsAsked(above, final, folder.filename().wstring())) {
        refuseLink(error);
        return {};
    }
    return final;
}

// Whether a file has another name and lies in a folder that others may change, where anyone of
// them could have made it a second name of a file of this player's: such a file is read at
// most, never written.
bool secondNameInSharedFolder(HANDLE handle, const std::filesystem::path& path) {
    BY_HANDLE_FILE_INFORMATION information{};
    if (::GetFileInformationByHandle(handle, &information) == 0 ||
        information.nNumberOfLinks <= 1) {
        return false;
    }
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : L".";
    const HANDLE opened = ::CreateFileW(folder.c_str(), READ_CONTROL, kSharing, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (opened == INVALID_HANDLE_VALUE) {
        return true;  // who may change it cannot be told
    }
    const bool shared =
        windows::othersMayChange(windows::securityOf(opened), windows::thisPlayerSid());
    ::CloseHandle(opened);
    return shared;
}

// Whether the file opened is the one asked for, in the folder whose final path is folder: a
// folder swapped for a link meanwhile shows in the file's final path.
bool reachedAsAsked(HANDLE handle, const std::wstring& folder, const std::filesystem::path& path) {
    return windows::reachedAsAsked(folder, finalPathOf(handle), path.filename().wstring());
}
#endif

}  // namespace

FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
        std::error_code ignored;
        if (descriptor_ >= 0) {
            close(ignored);
        }
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

FileDescriptor::~FileDescriptor() {
    if (descriptor_ >= 0) {
        std::error_code ignored;
        close(ignored);
    }
}

#ifdef _WIN32

// Windows follows no link at all below the program's folder, whoever may write it (see the
// README): the file and its folder are opened as themselves and refused when either stands for
// another name, and the file must be where its folder's final path says.
FileDescriptor FileDescriptor::open(const std::filesystem::path& path, Access access,
                                    Links /*links*/, std::error_code& error) {
    const std::wstring folder = folderFinalPath(path, error);
    if (folder.empty()) {
        return {};
    }
    const bool reading = access == Access::ReadOnly;
    const auto openAs = [&](DWORD flags) {
        return ::CreateFileW(path.c_str(), reading ? GENERIC_READ : GENERIC_WRITE, kSharing,
                             nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | flags, nullptr);
    };
    HANDLE handle = openAs(FILE_FLAG_OPEN_REPARSE_POINT);
    if (handle == INVALID_HANDLE_VALUE) {
        setWindowsError(error);
        return {};
    }
    if (const Reparse reparse = reparseOf(handle); reparse.point) {
        ::CloseHandle(handle);
        if (reparse.nameElsewhere) {
            refuseLink(error);
            return {};
        }
        // A file the system keeps in its own way (in the cloud, deduplicated): its bytes are had
        // through the file itself.
        handle = openAs(0);
        if (handle == INVALID_HANDLE_VALUE) {
            setWindowsError(error);
            return {};
        }
    }
    if (!reachedAsAsked(handle, folder, path)) {
        ::CloseHandle(handle);
        refuseLink(error);
        return {};
    }
    if (!reading && secondNameInSharedFolder(handle, path)) {
        ::CloseHandle(handle);
        error = std::make_error_code(std::errc::too_many_links);
        return {};
    }
    const int descriptor = descriptorOf(handle, reading);
    if (descriptor < 0) {
        error = std::make_error_code(std::errc::too_many_files_open);
        return {};
    }
    error.clear();
    return FileDescriptor(descriptor);
}

FileDescriptor FileDescriptor::create(const std::filesystem::path& path, std::uint32_t /*mode*/,
                                      std::error_code& error) {
    const std::wstring folder = folderFinalPath(path, error);
    if (folder.empty()) {
        return {};
    }
    const HANDLE handle =
        ::CreateFileW(path.c_str(), GENERIC_WRITE, kSharing, nullptr, CREATE_NEW,
                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        setWindowsError(error);
        return {};
    }
    if (!reachedAsAsked(handle, folder, path)) {
        ::CloseHandle(handle);
        refuseLink(error);
        return {};
    }
    const int descriptor = descriptorOf(handle, false);
    if (descriptor < 0) {
        error = std::make_error_code(std::errc::too_many_files_open);
        return {};
    }
    error.clear();
    return FileDescriptor(descriptor);
}

std::size_t FileDescriptor::readAt(std::uint64_t offset, char* data, std::size_t size,
                                   std::error_code& error) const {
    if (::_lseeki64(descriptor_, static_cast<long long>(offset), SEEK_SET) < 0) {
        setError(error);
        return 0;
    }
    return moveAll(size, Moving::Reading, error, [&](std::size_t done) {
        return ::_read(descriptor_, data + done, static_cast<unsigned>(size - done));
    });
}

void FileDescriptor::writeAt(std::uint64_t offset, std::string_view bytes,
                             std::error_code& error) const {
    if (::_lseeki64(descriptor_, static_cast<long long>(offset), SEEK_SET) < 0) {
        setError(error);
        return;
    }
    write(bytes, error);
}

void FileDescriptor::write(std::string_view bytes, std::error_code& error) const {
    moveAll(bytes.size(), Moving::Writing, error, [&](std::size_t done) {
        return ::_write(descriptor_, bytes.data() + done,
                        static_cast<unsigned>(bytes.size() - done));
    });
}

void FileDescriptor::resize(std::uint64_t size, std::error_code& error) const {
    error.clear();
    const errno_t failure = ::_chsize_s(descriptor_, static_cast<long long>(size));
    if (failure != 0) {
        error = {failure, std::generic_category()};
    }
}

void FileDescriptor::flush(std::error_code& error) const {
    error.clear();
    if (::_commit(descriptor_) != 0 && errno != EINVAL) {
        setError(error);
    }
}

void FileDescriptor::flushFileSystem(std::error_code& error) const {
    flush(error);
}

FileFacts FileDescriptor::facts(std::error_code& error) const {
    error.clear();
    FileFacts facts;
    const HANDLE handle = handleOf(descriptor_);
    if (::GetFileType(handle) != FILE_TYPE_DISK) {
        facts.kind = "a device";
        return facts;
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (::GetFileInformationByHandle(handle, &information) == 0) {
        setWindowsError(error);
        return facts;
    }
    if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        facts.kind = "a folder";
    }
    facts.throughLink = (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    facts.size = (std::uint64_t{information.nFileSizeHigh} << 32) | information.nFileSizeLow;
    facts.links = information.nNumberOfLinks;
    facts.device = information.dwVolumeSerialNumber;
    facts.inode = (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow;
    facts.security = windows::securityOf(handle);
    return facts;
}

void FileDescriptor::setMode(std::uint32_t /*mode*/, std::error_code& error) const {
    error.clear();
}

void FileDescriptor::setGroup(std::uint32_t /*group*/, std::error_code& error) const {
    error.clear();
}

void FileDescriptor::close(std::error_code& error) {
    const int descriptor = std::exchange(descriptor_, -1);
    error.clear();
    if (::_close(descriptor) != 0) {
        setError(error);
    }
}

namespace {

// Removes the name itself: a link's, never the file it leads to (Wine's removal of a link of the
// system under it would remove that file), and nothing reached through a link in its folder.
DWORD removeAsItself(const std::filesystem::path& path) {
    std::error_code error;
    const std::wstring folder = folderFinalPath(path, error);
    if (folder.empty()) {
        return error == std::errc::too_many_symbolic_link_levels ? ERROR_CANT_RESOLVE_FILENAME
                                                                 : ::GetLastError();
    }
    // Never a folder (it cannot be opened so): one at the journal's name is not the game's.
    const HANDLE handle = ::CreateFileW(path.c_str(), DELETE, kSharing, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return ::GetLastError();
    }
    DWORD code = ERROR_SUCCESS;
    FILE_DISPOSITION_INFO remove{TRUE};
    if (!reparseOf(handle).point && !reachedAsAsked(handle, folder, path)) {
        code = ERROR_CANT_RESOLVE_FILENAME;
    } else if (::SetFileInformationByHandle(handle, FileDispositionInfo, &remove, sizeof remove) ==
               0) {
        code = ::GetLastError();
    }
    ::CloseHandle(handle);
    return code;
}

}  // namespace

void removeFile(const std::filesystem::path& path, std::error_code& error) {
    error.clear();
    // A program that holds the file without letting others remove it (a scanner, an indexer) is
    // waited for a little.
    for (int tries = 0;; ++tries) {
        const DWORD code = removeAsItself(path);
        if (code == ERROR_SUCCESS) {
            break;
        }
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) {
            return;
        }
        if (code != ERROR_SHARING_VIOLATION || tries == 50) {
            error = errorOf(code);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Removed while another program still has it open: the name stays, pending, until that
    // program lets go; a little wait usually sees it go.
    for (int tries = 0; tries < 50; ++tries) {
        if (::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES &&
            ::GetLastError() != ERROR_ACCESS_DENIED) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void makeFolders(const std::filesystem::path& folder, std::uint32_t /*mode*/,
                 std::error_code& error) {
    std::filesystem::create_directories(folder, error);
}

bool somethingAt(const std::filesystem::path& path, std::error_code& error) {
    error.clear();
    if (::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
        return true;
    }
    const DWORD code = ::GetLastError();
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) {
        return false;
    }
    if (code == ERROR_ACCESS_DENIED) {
        return true;  // a file removed but still held open elsewhere, its name pending
    }
    error = {errnoOf(code), std::generic_category()};
    return false;
}

// Windows has no way to put a folder's entries on the disk: FlushFileBuffers takes a file's
// handle, and a folder's can only be had with backup rights. NTFS logs its changes to folders in
// its own journal, so the file's own flush is all there is to do.
void flushFolder(const std::filesystem::path& /*folder*/, const FileDescriptor* /*fallback*/,
                 std::error_code& error) {
    error.clear();
}

bool onlyThisPlayerWrites(const FileFacts& /*folder*/) {
    return false;
}

std::uint32_t thisPlayer() {
    return 0;
}

bool userInGroup(std::uint32_t /*user*/, std::uint32_t /*group*/) {
    return false;
}

#else

namespace {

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
        case S_IFLNK:
            return "a symbolic link";
        default:
            return "not a plain file";
    }
}

FileFacts factsOf(const struct stat& status) {
    FileFacts facts;
    facts.size = static_cast<std::uint64_t>(status.st_size);
    facts.kind = kindOf(status.st_mode);
    facts.owner = status.st_uid;
    facts.group = status.st_gid;
    facts.mode = status.st_mode & 07777;
    facts.links = status.st_nlink;
    facts.device = static_cast<std::uint64_t>(status.st_dev);
    facts.inode = static_cast<std::uint64_t>(status.st_ino);
    return facts;
}

// Opened without blocking, so that a pipe or a device that slipped in cannot stall the game; for
// a regular file the flag makes no difference and is cleared. A folder's open cannot block.
int openAt(int folder, const char* name, int flags, mode_t mode = 0) {
    int descriptor = -1;
    const int nonBlocking = (flags & (O_CREAT | O_PATH | O_DIRECTORY)) == 0 ? O_NONBLOCK : 0;
    do {
        descriptor = ::openat(folder, name, flags | O_CLOEXEC | O_NOCTTY | nonBlocking, mode);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor >= 0 && nonBlocking != 0) {
        ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    }
    return descriptor;
}

// A descriptor closed when it goes out of scope, for the folders of a walk.
class Folder {
public:
    explicit Folder(int descriptor) : descriptor_(descriptor) {}
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    ~Folder() { reset(-1); }
    void reset(int descriptor) {
        if (descriptor_ >= 0) {
            const int error = errno;
            ::close(descriptor_);
            errno = error;
        }
        descriptor_ = descriptor;
    }
    [[nodiscard]] int get() const { return descriptor_; }

private:
    int descriptor_;
};

int openFolderAt(int folder, const char* name) {
    int descriptor = -1;
    do {
        descriptor = ::openat(folder, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    } while (descriptor < 0 && errno == EINTR);
    return descriptor;
}

// Whether an open with O_PATH found the link itself (closed then, errno ELOOP).
bool openedALink(int descriptor, int flags) {
    struct stat status {};
    if ((flags & O_PATH) == 0 || ::fstat(descriptor, &status) != 0 || !S_ISLNK(status.st_mode)) {
        return false;
    }
    ::close(descriptor);
    errno = ELOOP;
    return true;
}

// Whether an open of name in folder failed for a link there: a folder's open says ENOTDIR, a
// file's ELOOP. A file that was to be made finds anything there, a link too, in its way.
bool failedOnALink(int folder, const char* name, bool last) {
    const int error = errno;
    struct stat status {};
    const bool aLink = (error == ELOOP || (error == ENOTDIR && !last)) &&
                       ::fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                       S_ISLNK(status.st_mode);
    errno = error;
    return aLink;
}

// Whether the link name in folder could have been made by nobody but this player or the
// administrator: a link of theirs in a folder that nobody else may write.
bool trustedLink(int folder, const char* name) {
    struct stat folderStatus {};
    struct stat linkStatus {};
    return ::fstat(folder, &folderStatus) == 0 && onlyThisPlayerWrites(factsOf(folderStatus)) &&
           ::fstatat(folder, name, &linkStatus, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISLNK(linkStatus.st_mode) &&
           (linkStatus.st_uid == thisPlayer() || linkStatus.st_uid == 0);
}

std::optional<std::string> linkTarget(int folder, const char* name) {
    std::string target(4096, '\0');
    const ssize_t length = ::readlinkat(folder, name, target.data(), target.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) {
        return std::nullopt;
    }
    target.resize(static_cast<std::size_t>(length));
    return target;
}

// The path opened one name at a time from the folder that holds it, each folder and the file
// itself without following a link; a link is followed by the walk itself, one hop at a time,
// only where trustedLink holds (the last name's only with Links::FollowInPrivateFolder). A link
// it will not follow ends the walk with ELOOP and its path in refused.
int openByWalking(const std::filesystem::path& path, int flags, mode_t mode, Links links,
                  std::filesystem::path* refused) {
    constexpr int kMostHops = 40;  // as many as the kernel follows
    const std::filesystem::path within = path.relative_path();
    std::deque<std::filesystem::path> names(within.begin(), within.end());
    std::filesystem::path where = path.root_path();
    Folder folder(openFolderAt(AT_FDCWD, path.is_absolute() ? "/" : "."));
    for (int hops = 0; folder.get() >= 0;) {
        while (!names.empty() && (names.front().empty() || names.front() == ".")) {
            names.pop_front();
        }
        if (names.empty()) {
            return openAt(folder.get(), ".", flags);  // the path names a folder
        }
        const std::string name = names.front().string();
        names.pop_front();
        const bool last = names.empty();
        const int descriptor = last ? openAt(folder.get(), name.c_str(), flags | O_NOFOLLOW, mode)
                                    : openFolderAt(folder.get(), name.c_str());
        if (descriptor >= 0 && !(last && openedALink(descriptor, flags))) {
            if (last) {
                return descriptor;
            }
            folder.reset(descriptor);
            where /= name;
            continue;
        }
        if (descriptor < 0 && !failedOnALink(folder.get(), name.c_str(), last)) {
            return -1;
        }
        const std::optional<std::string> target = linkTarget(folder.get(), name.c_str());
        if ((last && links == Links::Refuse) || !trustedLink(folder.get(), name.c_str()) ||
            !target || ++hops > kMostHops) {
            if (refused != nullptr) {
                *refused = where / name;
            }
            errno = ELOOP;
            return -1;
        }
        const std::filesystem::path next(*target);
        const std::filesystem::path within = next.relative_path();
        names.insert(names.begin(), within.begin(), within.end());
        if (next.is_absolute()) {
            folder.reset(openFolderAt(AT_FDCWD, "/"));
            where = "/";
        }
    }
    return -1;
}

// The path opened by the kernel refusing every link on its way, where it can (openat2 since
// Linux 5.6): -1 with ELOOP when there is one, ENOSYS when the kernel cannot.
int openRefusingLinks(const std::filesystem::path& path, int flags, mode_t mode) {
#if defined(__linux__) && defined(SYS_openat2) && defined(RESOLVE_NO_SYMLINKS)
    static std::atomic<bool> missing{false};
    if (!missing.load(std::memory_order_relaxed)) {
        const int nonBlocking = (flags & (O_CREAT | O_PATH | O_DIRECTORY)) == 0 ? O_NONBLOCK : 0;
        struct open_how how {};
        // A place (O_PATH) takes no flag of an open's but these: openat2 refuses any other.
        const int noTerminal = (flags & O_PATH) == 0 ? O_NOCTTY : 0;
        how.flags =
            static_cast<std::uint64_t>(flags | O_NOFOLLOW | O_CLOEXEC | noTerminal | nonBlocking);
        how.mode = (flags & O_CREAT) != 0 ? mode : 0;
        how.resolve = RESOLVE_NO_SYMLINKS;
        long descriptor = -1;
        do {
            descriptor = ::syscall(SYS_openat2, AT_FDCWD, path.c_str(), &how, sizeof how);
        } while (descriptor < 0 && errno == EINTR);
        if (descriptor >= 0 && nonBlocking != 0) {
            ::fcntl(static_cast<int>(descriptor), F_SETFL,
                    ::fcntl(static_cast<int>(descriptor), F_GETFL) & ~O_NONBLOCK);
        }
        if (descriptor >= 0 || errno != ENOSYS) {
            return static_cast<int>(descriptor);
        }
        missing.store(true, std::memory_order_relaxed);
    }
#else
    (void)path;
    (void)flags;
    (void)mode;
#endif
    errno = ENOSYS;
    return -1;
}

// The path opened without following a link that anyone but this player (or the administrator)
// could have made: the kernel's one call when there is no link on the way, else the walk. A
// sandbox that forbids openat2 (EPERM) gets the walk too.
int openWithoutStrangersLinks(const std::filesystem::path& path, int flags, mode_t mode,
                              Links links, std::filesystem::path* refused = nullptr) {
    if constexpr (!kSharedFolders) {
        (void)links;
        (void)refused;
        return openAt(AT_FDCWD, path.c_str(), flags, mode);
    }
    const int descriptor = openRefusingLinks(path, flags, mode);
    if (descriptor >= 0 || (errno != ELOOP && errno != ENOSYS && errno != EPERM)) {
        return descriptor;
    }
    return openByWalking(path, flags, mode, links, refused);
}

}  // namespace

std::filesystem::path linkNotFollowed(const std::filesystem::path& path, Links links) {
    if constexpr (!kSharedFolders) {
        (void)path;
        (void)links;
        return {};
    }
    std::filesystem::path refused;
    const int descriptor = openByWalking(path, O_PATH, 0, links, &refused);
    if (descriptor >= 0) {
        ::close(descriptor);
    }
    return refused;
}

FileDescriptor FileDescriptor::open(const std::filesystem::path& path, Access access, Links links,
                                    std::error_code& error) {
    const int flags = access == Access::ReadOnly ? O_RDONLY : O_WRONLY;
    const int descriptor = openWithoutStrangersLinks(path, flags, 0, links);
    if (descriptor < 0) {
        setError(error);
        return {};
    }
    error.clear();
    return FileDescriptor(descriptor);
}

FileDescriptor FileDescriptor::create(const std::filesystem::path& path, std::uint32_t mode,
                                      std::error_code& error) {
    const int descriptor = openWithoutStrangersLinks(path, O_CREAT | O_EXCL | O_WRONLY,
                                                     static_cast<mode_t>(mode), Links::Refuse);
    if (descriptor < 0) {
        setError(error);
        return {};
    }
    error.clear();
    return FileDescriptor(descriptor);
}

std::size_t FileDescriptor::readAt(std::uint64_t offset, char* data, std::size_t size,
                                   std::error_code& error) const {
    return moveAll(size, Moving::Reading, error, [&](std::size_t done) {
        return ::pread(descriptor_, data + done, size - done, static_cast<off_t>(offset + done));
    });
}

void FileDescriptor::writeAt(std::uint64_t offset, std::string_view bytes,
                             std::error_code& error) const {
    moveAll(bytes.size(), Moving::Writing, error, [&](std::size_t done) {
        return ::pwrite(descriptor_, bytes.data() + done, bytes.size() - done,
                        static_cast<off_t>(offset + done));
    });
}

void FileDescriptor::write(std::string_view bytes, std::error_code& error) const {
    moveAll(bytes.size(), Moving::Writing, error, [&](std::size_t done) {
        return ::write(descriptor_, bytes.data() + done, bytes.size() - done);
    });
}

void FileDescriptor::resize(std::uint64_t size, std::error_code& error) const {
    error.clear();
    int result = 0;
    do {
        result = ::ftruncate(descriptor_, static_cast<off_t>(size));
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        setError(error);
    }
}

void FileDescriptor::flush(std::error_code& error) const {
    error.clear();
    // Some files cannot be flushed (a terminal, a pipe): that is no failure of the write.
    if (::fsync(descriptor_) != 0 && errno != EINVAL && errno != EROFS) {
        setError(error);
    }
}

void FileDescriptor::flushFileSystem(std::error_code& error) const {
    error.clear();
#ifdef __linux__
    if (::syncfs(descriptor_) != 0) {
        setError(error);
    }
#else
    ::sync();
#endif
}

FileFacts FileDescriptor::facts(std::error_code& error) const {
    error.clear();
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0) {
        setError(error);
        return {};
    }
    return factsOf(status);
}

void FileDescriptor::setMode(std::uint32_t mode, std::error_code& error) const {
    error.clear();
    if (::fchmod(descriptor_, static_cast<mode_t>(mode)) != 0) {
        setError(error);
    }
}

void FileDescriptor::setGroup(std::uint32_t group, std::error_code& error) const {
    error.clear();
    if (::fchown(descriptor_, static_cast<uid_t>(-1), static_cast<gid_t>(group)) != 0) {
        setError(error);
    }
}

void FileDescriptor::close(std::error_code& error) {
    const int descriptor = std::exchange(descriptor_, -1);
    error.clear();
    // close is not retried after EINTR: the descriptor is released either way on Linux.
    if (::close(descriptor) != 0) {
        setError(error);
    }
}

namespace {

std::filesystem::path folderOf(const std::filesystem::path& path) {
    return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

}  // namespace

OpenFolder::OpenFolder(OpenFolder&& other) noexcept
    : path_(std::move(other.path_)),
      descriptor_(std::exchange(other.descriptor_, -1)),
      listable_(other.listable_) {}

OpenFolder& OpenFolder::operator=(OpenFolder&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
        path_ = std::move(other.path_);
        descriptor_ = std::exchange(other.descriptor_, -1);
        listable_ = other.listable_;
    }
    return *this;
}

OpenFolder::~OpenFolder() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);  // only read from: nothing of it to report
    }
}

bool OpenFolder::isOpen() const {
    return descriptor_ >= 0;
}

OpenFolder OpenFolder::open(const std::filesystem::path& folder, std::error_code& error) {
    error.clear();
    OpenFolder opened;
    opened.path_ = folder;
    // Walked to its "." so that every name of the path, the last too, is reached as a folder.
    const std::filesystem::path within = folder.empty() ? "." : folder / ".";
    opened.descriptor_ =
        openWithoutStrangersLinks(within, O_RDONLY | O_DIRECTORY, 0, Links::FollowInPrivateFolder);
    opened.listable_ = opened.descriptor_ >= 0;
    if (opened.descriptor_ < 0 && (errno == EACCES || errno == EPERM)) {
        // Written but not listed: held as a place, which the *at calls take.
        opened.descriptor_ = openWithoutStrangersLinks(within, O_PATH | O_DIRECTORY, 0,
                                                       Links::FollowInPrivateFolder);
    }
    if (opened.descriptor_ < 0) {
        setError(error);
    }
    return opened;
}

bool OpenFolder::has(const std::filesystem::path& name, std::error_code& error) const {
    error.clear();
    struct stat status {};
    if (::fstatat(descriptor_, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
        return true;
    }
    if (errno != ENOENT && errno != ENOTDIR) {
        setError(error);
    }
    return false;
}

FileDescriptor OpenFolder::create(const std::filesystem::path& name, std::uint32_t mode,
                                  std::error_code& error) const {
    const int descriptor =
        openAt(descriptor_, name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW,
               static_cast<mode_t>(mode));
    if (descriptor < 0) {
        setError(error);
        return {};
    }
    error.clear();
    return FileDescriptor(descriptor);
}

void OpenFolder::remove(const std::filesystem::path& name, std::error_code& error) const {
    error.clear();
    if (::unlinkat(descriptor_, name.c_str(), 0) != 0 && errno != ENOENT) {
        setError(error);
    }
}

void OpenFolder::flush(const FileDescriptor* fallback, std::error_code& error) const {
    error.clear();
    if (!listable_) {
        // A folder that may be written but not listed cannot be opened to be synced: its whole
        // file system is, through a file in it.
        if (fallback != nullptr) {
            fallback->flushFileSystem(error);
        } else {
            error = std::make_error_code(std::errc::permission_denied);
        }
        return;
    }
    // Some file systems cannot sync a folder (EINVAL): their entries need no sync of their own.
    if (::fsync(descriptor_) != 0 && errno != EINVAL) {
        setError(error);
    }
}

bool OpenFolder::othersMayWrite(std::error_code& error) const {
    error.clear();
    if constexpr (!kSharedFolders) {
        return false;
    }
    struct stat status {};
    if (::fstat(descriptor_, &status) != 0) {
        setError(error);
        return true;
    }
    return !onlyThisPlayerWrites(factsOf(status));
}

std::vector<std::filesystem::path> OpenFolder::namesStartingWith(std::string_view prefix,
                                                                 bool& listed) const {
    std::vector<std::filesystem::path> names;
    listed = false;
    if constexpr (!kSharedFolders) {
        // Nothing there takes a name of its own: the common journal's is always free.
        (void)prefix;
        return names;
    }
    // Listed through a descriptor of its own, which closedir closes.
    const int descriptor = listable_ ? openAt(descriptor_, ".", O_RDONLY | O_DIRECTORY) : -1;
    DIR* entries = descriptor >= 0 ? ::fdopendir(descriptor) : nullptr;
    if (entries == nullptr) {
        if (descriptor >= 0) {
            ::close(descriptor);
        }
        return names;
    }
    errno = 0;
    while (const struct dirent* entry = ::readdir(entries)) {
        if (std::string_view(entry->d_name).substr(0, prefix.size()) == prefix) {
            names.emplace_back(entry->d_name);
        }
        errno = 0;
    }
    listed = errno == 0;
    ::closedir(entries);
    if (!listed) {
        names.clear();
    }
    return names;
}

void removeFile(const std::filesystem::path& path, std::error_code& error) {
    const OpenFolder folder = OpenFolder::open(folderOf(path), error);
    if (error) {
        if (error == std::errc::no_such_file_or_directory) {
            error.clear();  // its folder is gone, and the file with it
        }
        return;
    }
    folder.remove(path.filename(), error);
}

void makeFolders(const std::filesystem::path& folder, std::uint32_t mode, std::error_code& error) {
    error.clear();
    std::filesystem::path made;
    for (const std::filesystem::path& name : folder) {
        made /= name;
        if (::mkdir(made.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST) {
            setError(error);
            return;
        }
    }
}

bool somethingAt(const std::filesystem::path& path, std::error_code& error) {
    const OpenFolder folder = OpenFolder::open(folderOf(path), error);
    if (error) {
        if (error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory) {
            error.clear();  // no folder, so nothing in it
        }
        return false;
    }
    return folder.has(path.filename(), error);
}

void flushFolder(const std::filesystem::path& folder, const FileDescriptor* fallback,
                 std::error_code& error) {
    const OpenFolder opened = OpenFolder::open(folder, error);
    if (!error) {
        opened.flush(fallback, error);
    }
}

bool onlyThisPlayerWrites(const FileFacts& folder) {
    return (folder.owner == thisPlayer() || folder.owner == 0) &&
           (folder.mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::uint32_t thisPlayer() {
    return ::geteuid();
}

bool userInGroup(std::uint32_t user, std::uint32_t group) {
    std::vector<char> buffer(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found) != 0 || found == nullptr) {
        return false;
    }
    if (found->pw_gid == group) {
        return true;
    }
    int count = 64;
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    while (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0) {
        if (count <= static_cast<int>(groups.size())) {
            return false;
        }
        groups.resize(static_cast<std::size_t>(count));
    }
    for (int i = 0; i < count; ++i) {
        if (groups[static_cast<std::size_t>(i)] == group) {
            return true;
        }
    }
    return false;
}

#endif

}  // namespace tavlora::scores
