// The Windows halves of platform_rules.h: the build takes this file on Windows alone.

#include "scores/platform_rules.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <system_error>

#include "scores/windows_trust.h"

namespace tavlora::scores {

namespace {

namespace fs = std::filesystem;

// Windows decides by the file's or folder's access list, which the read-only attribute does not
// show, and a folder's read-only attribute does not stop anyone: so what this player may do is
// found by doing it. A table is opened for writing, as it is, neither made nor emptied, beside any
// other copy of the game that has it open; a folder gets a file of a name of its own, which goes
// again when closed.
bool mayOpenForWriting(const fs::path& file) {
    const HANDLE handle =
        ::CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        // Windows checks the player's rights before the other openers' sharing: a table held
        // without sharing by another program is one the player may write once it is let go.
        return ::GetLastError() == ERROR_SHARING_VIOLATION;
    }
    ::CloseHandle(handle);
    return true;
}

bool mayCreateFileIn(const fs::path& folder) {
    static std::atomic<unsigned> attempts{0};
    for (int tries = 0; tries < 100; ++tries) {
        const fs::path probe = folder / (L".tavlora-" + std::to_wstring(::GetCurrentProcessId()) +
                                         L"-" + std::to_wstring(attempts++) + L".tmp");
        const HANDLE handle = ::CreateFileW(
            probe.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
            FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            ::CloseHandle(handle);
            return true;
        }
        if (::GetLastError() != ERROR_FILE_EXISTS) {
            return false;
        }
    }
    return false;
}

}  // namespace

int processId() {
    return ::_getpid();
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
// Every link the table's open meets is refused: a refusal is one, at the table's own name or
// on the way to it.
std::filesystem::path linkNotFollowedOn(const std::filesystem::path& path) {
    return path;
}
std::string whyLinkRefused(const std::filesystem::path& /*link*/,
                           const std::filesystem::path& /*path*/) {
    return "it is reached through a symbolic link, a junction or a mount point, and the game "
           "follows none below its own folder";
}
// A second name in a folder others may change is refused by the open itself (EMLINK).
bool sharedSecondName(const std::filesystem::path& /*path*/, const FileFacts& /*facts*/) {
    return false;
}

bool rightsOfAWriter(const FileFacts& journal, const FileFacts& table, std::uint32_t player) {
    (void)player;
    return windows::madeByAWriter(journal.security, table.security, windows::thisPlayerSid());
}

bool writersLockOnThisSystem() {
    return false;  // the table's own lock: see the README
}

bool writableByThisPlayer(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error) ? mayCreateFileIn(path) : mayOpenForWriting(path);
}

fs::path refusedLink(const fs::path& table, bool fileThere) {
    (void)fileThere;
    std::error_code error;
    (void)FileDescriptor::open(table, FileDescriptor::Access::ReadOnly, Links::Refuse, error);
    return error == std::errc::too_many_symbolic_link_levels ? table : fs::path();
}

std::string linkRefusedText(const fs::path& table, const fs::path& link) {
    (void)table;
    (void)link;
    return " is reached through a symbolic link, a junction or a mount point, and the game "
           "follows none below its own folder";
}

}  // namespace tavlora::scores
