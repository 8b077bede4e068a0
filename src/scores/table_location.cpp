#include "scores/table_location.h"

#include <optional>
#include <system_error>

#include "scores/default_table.h"
#include "scores/file_io.h"
#include "scores/high_score_file.h"
#include "scores/high_score_file_error.h"
#include "scores/ranking.h"
#include "scores/record_file.h"
#include "scores/windows1252.h"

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

// A link at the table's name, or on the way to it, that the game will not follow; empty when
// none. On Linux one that anyone but this player (or the administrator) could have made, and
// only where something is at the name. On Windows any link below the program's folder, at the
// table's name or at its folder's, whether or not a table is behind it.
fs::path refusedLink(const fs::path& table, bool fileThere) {
#ifdef _WIN32
    (void)fileThere;
    std::error_code error;
    (void)FileDescriptor::open(table, FileDescriptor::Access::ReadOnly, Links::Refuse, error);
    return error == std::errc::too_many_symbolic_link_levels ? table : fs::path();
#else
    return fileThere ? linkNotFollowed(table, Links::FollowInPrivateFolder) : fs::path();
#endif
}

// What the notice says of the link that refusedLink gave.
std::string linkRefusedText(const fs::path& table, const fs::path& link) {
#ifdef _WIN32
    (void)table;
    (void)link;
    return " is reached through a symbolic link, a junction or a mount point, and the game "
           "follows none below its own folder";
#else
    return " is " +
           (link == table ? std::string("a symbolic link")
                          : "reached through the symbolic link " + pathText(link)) +
           " in a folder that other players may write, and the game follows no link there";
#endif
}

// The table in folder that a player's own table may be made from: its first five records as
// its journal, if any, leaves them, when they are a whole table whose five times the game can
// read; else nothing, and why when a table is there that will not do.
struct SourceTable {
    std::optional<std::string> bytes;
    std::string refused;
};

SourceTable sourceTableIn(const fs::path& folder) {
    const HighScoreFile file(folder, {});
    std::optional<std::string> bytes = file.wholeTableAsSettled();
    if (!bytes) {
        try {
            const RecordFile table(file.path(), RecordFile::Access::ReadOnly);
            if (table.secondNameInSharedFolder()) {
                return {std::nullopt,
                        "it is a file of more than one name in a folder that other "
                        "players may write, and the game copies no such file"};
            }
        } catch (const HighScoreFileError&) {
            // no table to be had there: nothing to tell
        }
        return {};
    }
    for (int place = 1; place <= kRecordCount; ++place) {
        const HighScoreRecord record = HighScoreRecord::fromBytes(
            bytes->substr(static_cast<std::size_t>(place - 1) * kSlotSize, HighScoreRecord::kSize));
        if (!storedTimeOf(record, place, file.path()).ok()) {
            const std::string& score = record.score();
            return {std::nullopt,
                    "the time in place " + std::to_string(place) + ", \"" +
                        windows1252ToUtf8(score.substr(0, score.find_last_not_of(' ') + 1)) +
                        "\", is not a time the game can read"};
        }
    }
    return {std::move(bytes), {}};
}

}  // namespace

TableLocation tableBesideProgram(const fs::path& programFolder) {
    return {programFolder, std::string(defaultTableBytes()), false, {}};
}

TableLocation chooseTableLocation(const fs::path& programFolder, const fs::path& dataFolder,
                                  const fs::path& playerFolder) {
    return tableForThisPlayer(programFolder, dataFolder, [&] { return playerFolder; });
}

TableLocation tableForThisPlayer(const fs::path& programFolder, const fs::path& dataFolder,
                                 const std::function<fs::path()>& playerFolder) {
    const fs::path besideProgram = highScorePath(programFolder);
    std::error_code error;
    const bool fileThere = fs::exists(fs::symlink_status(besideProgram, error));
    const fs::path link = refusedLink(besideProgram, fileThere);
    const fs::path decides = fileThere ? besideProgram : besideProgram.parent_path();
    if (link.empty() && (fileThere || fs::is_directory(decides, error)) &&
        writableByThisPlayer(decides)) {
        return tableBesideProgram(programFolder);
    }
    const fs::path ownFolder = playerFolder();
    const fs::path own = highScorePath(ownFolder);
    std::string notice;
    if (!link.empty()) {
        notice = "The high-score table " + pathText(besideProgram) +
                 linkRefusedText(besideProgram, link) + ": your times are kept in " +
                 pathText(own) + " instead.";
    }
    // Each table the player's own may be made from, best first; one passed over for what it holds
    // is told once, when the player's own table is still to be made from the next.
    std::optional<std::string> source;
    std::string passedOver;
    for (const fs::path& folder : {programFolder, dataFolder}) {
        if (folder == programFolder && !link.empty()) {
            continue;
        }
        SourceTable found = sourceTableIn(folder);
        if (found.bytes) {
            source = std::move(found.bytes);
            break;
        }
        if (passedOver.empty() && !found.refused.empty()) {
            passedOver = "The high-score table " + pathText(highScorePath(folder)) +
                         " is not copied into your own table " + pathText(own) + ": " +
                         found.refused + ". ";
        }
    }
    if (!passedOver.empty() && !somethingAt(own, error) && !error) {
        notice += (notice.empty() ? "" : " ") + passedOver +
                  (source ? "Yours is made from the next table at hand."
                          : "Yours is made from the table the game comes with.");
    }
    return {ownFolder, source ? *source : std::string(defaultTableBytes()), true,
            std::move(notice)};
}

}  // namespace tavlora::scores
