#pragma once

// Where the table's files are told apart on Windows and on POSIX systems (the browser's build
// among them): each rule here has its two halves, in platform_rules_windows.cpp and in
// platform_rules_posix.cpp, and the build takes one of them, so that the rest of the scores
// library reads the same on every platform. The file layer itself is file_io.

#include <cstdint>
#include <filesystem>
#include <string>

#include "scores/file_io.h"

namespace tavlora::scores {

// This program's process number, for names of its own.
[[nodiscard]] int processId();

// The table's lock on the open file fd, shared or exclusive. Never waits: a lock held elsewhere
// fails with EWOULDBLOCK (-1, errno set).
[[nodiscard]] int tryLockFile(int fd, bool exclusive);
// What stands at the path when it is not a regular file; empty when it is one or is missing.
[[nodiscard]] std::string otherKindAt(const std::filesystem::path& path);
// The link that the table's open at path refused.
[[nodiscard]] std::filesystem::path linkNotFollowedOn(const std::filesystem::path& path);
// Why the open refused link, the one linkNotFollowedOn gave, on the way to path.
[[nodiscard]] std::string whyLinkRefused(const std::filesystem::path& link,
                                         const std::filesystem::path& path);
// Whether the file at path, of those facts, is a second name in a folder others may change.
[[nodiscard]] bool sharedSecondName(const std::filesystem::path& path, const FileFacts& facts);

// Whether a journal (or a lock file) is owned and grants write as one made by someone who may
// write the table: by its mode, owner and group on POSIX, its owner and access list on Windows.
// player is this player's user number (POSIX).
[[nodiscard]] bool rightsOfAWriter(const FileFacts& journal, const FileFacts& table,
                                   std::uint32_t player);

// Whether those who may write a table that some may only read lock a file of their own, the
// writers' lock; where not, the table's own lock is kept.
[[nodiscard]] bool writersLockOnThisSystem();

// Whether this player may write the file, or add a file to the folder, at path.
[[nodiscard]] bool writableByThisPlayer(const std::filesystem::path& path);
// A link at the table's name, or on the way to it, that the game will not follow; empty when
// none. On Linux one that anyone but this player (or the administrator) could have made, and
// only where something is at the name. On Windows any link below the program's folder, at the
// table's name or at its folder's, whether or not a table is behind it.
[[nodiscard]] std::filesystem::path refusedLink(const std::filesystem::path& table, bool fileThere);
// What the notice says of the link that refusedLink gave.
[[nodiscard]] std::string linkRefusedText(const std::filesystem::path& table,
                                          const std::filesystem::path& link);

}  // namespace tavlora::scores
