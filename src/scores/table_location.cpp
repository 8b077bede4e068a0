#include "scores/table_location.h"

#include <optional>
#include <system_error>

#include "scores/default_table.h"
#include "scores/file_io.h"
#include "scores/high_score_file.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <atomic>
#include <string>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tavlora::scores {

namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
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
#endif

bool writableByThisPlayer(const fs::path& path) {
#ifdef _WIN32
    std::error_code error;
    return fs::is_directory(path, error) ? mayCreateFileIn(path) : mayOpenForWriting(path);
#else
    return ::access(path.c_str(), W_OK) == 0;
#endif
}

// A symbolic link at the table's name that the game will not follow: one in a folder that
// other players may write, where anyone of them could have put it. On Windows any link below the
// program's folder, at the table's name or at its folder's.
#ifdef _WIN32
constexpr const char* kLinkRefused =
    " is reached through a symbolic link, a junction or a mount point, and the game follows none "
    "below its own folder";
#else
constexpr const char* kLinkRefused =
    " is a symbolic link in a folder that other players may write, and the game follows no link "
    "there";
#endif
bool refusedLink(const fs::path& table) {
#ifdef _WIN32
    std::error_code error;
    (void)FileDescriptor::open(table, FileDescriptor::Access::ReadOnly, Links::Refuse, error);
    return error == std::errc::too_many_symbolic_link_levels;
#else
    struct stat status {};
    if (::lstat(table.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
        return false;
    }
    struct stat folder {};
    if (::stat(table.parent_path().c_str(), &folder) != 0) {
        return true;
    }
    FileFacts facts;
    facts.owner = folder.st_uid;
    facts.mode = folder.st_mode & 07777;
    return !onlyThisPlayerWrites(facts);
#endif
}

// The first five records of a table that holds at least that many, as its journal, if any, leaves
// them; else nothing. A link is followed as the table's reads follow it.
std::optional<std::string> wholeTableIn(const fs::path& folder) {
    return HighScoreFile(folder, {}).wholeTableAsSettled();
}

}  // namespace

TableLocation chooseTableLocation(const fs::path& programFolder, const fs::path& dataFolder,
                                  const fs::path& playerFolder) {
    const fs::path besideProgram = highScorePath(programFolder);
    std::error_code error;
    const bool fileThere = fs::exists(fs::symlink_status(besideProgram, error));
    const bool linkRefused = refusedLink(besideProgram);
    const fs::path decides = fileThere ? besideProgram : besideProgram.parent_path();
    if (!linkRefused && (fileThere || fs::is_directory(decides, error)) &&
        writableByThisPlayer(decides)) {
        return {programFolder, std::string(defaultTableBytes()), false, {}};
    }
    std::optional<std::string> seed = linkRefused ? std::nullopt : wholeTableIn(programFolder);
    if (!seed) {
        seed = wholeTableIn(dataFolder);
    }
    std::string notice;
    if (linkRefused) {
        notice = "The high-score table " + pathText(besideProgram) + kLinkRefused +
                 ": your times are kept in " + pathText(highScorePath(playerFolder)) + " instead.";
    }
    return {playerFolder, seed ? *seed : std::string(defaultTableBytes()), true, std::move(notice)};
}

}  // namespace tavlora::scores
