// The POSIX halves of platform_rules.h (Linux, and the browser's build, whose file system is
// the page's own): the build takes this file everywhere but on Windows.

#include "scores/platform_rules.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "scores/high_score_file_error.h"

namespace tavlora::scores {

namespace fs = std::filesystem;

int processId() {
    return static_cast<int>(::getpid());
}

// Never waits: a lock held elsewhere fails with EWOULDBLOCK.
int tryLockFile(int fd, bool exclusive) {
    int result = 0;
    do {
        result = ::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return result;
}
// What stands at the path when it is not a regular file (a link is not followed: the open
// judges it); empty when it is one, a link, or when nothing can be seen there (the open then
// says why).
std::string otherKindAt(const std::filesystem::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || S_ISREG(status.st_mode) || S_ISLNK(status.st_mode)) {
        return {};
    }
    return S_ISDIR(status.st_mode)    ? "a folder"
           : S_ISFIFO(status.st_mode) ? "a named pipe"
           : S_ISSOCK(status.st_mode) ? "a socket"
           : S_ISCHR(status.st_mode)  ? "a character device"
           : S_ISBLK(status.st_mode)  ? "a block device"
                                      : "not a plain file";
}
std::filesystem::path linkNotFollowedOn(const std::filesystem::path& path) {
    return linkNotFollowed(path, Links::FollowInPrivateFolder);
}
// A file of more than one name in a folder that others may write: anyone there may have given
// a file of this player's the table's name, so it is read at most. Its folder is looked at only
// for such a file, which a table of its own never is.
bool sharedSecondName(const std::filesystem::path& path, const FileFacts& facts) {
    if (!kSharedFolders || facts.links <= 1) {
        return false;
    }
    std::error_code error;
    const FileDescriptor folder =
        FileDescriptor::open(path.has_parent_path() ? path.parent_path() : ".",
                             FileDescriptor::Access::ReadOnly, Links::FollowInPrivateFolder, error);
    const FileFacts folderFacts = folder.isOpen() ? folder.facts(error) : FileFacts{};
    return !folder.isOpen() || error || !onlyThisPlayerWrites(folderFacts);
}
std::string whyLinkRefused(const std::filesystem::path& link, const std::filesystem::path& path) {
    return (link == path
                ? std::string("it is a symbolic link in a folder that other players may write")
                : "it is reached through the symbolic link " + pathText(link) +
                      ", which another player could have made or put in its folder") +
           ", and the game follows no link there";
}

bool rightsOfAWriter(const FileFacts& journal, const FileFacts& table, std::uint32_t player) {
    const bool groupWrites = (table.mode & S_IWGRP) != 0;
    const bool everyoneWrites = (table.mode & S_IWOTH) != 0;
    // Write granted to nobody the table does not grant it to.
    if ((journal.mode & S_IWOTH) != 0 && !everyoneWrites) {
        return false;
    }
    if ((journal.mode & S_IWGRP) != 0 && !(groupWrites && journal.group == table.group) &&
        !everyoneWrites) {
        return false;
    }
    if (journal.owner == table.owner || journal.owner == player || journal.owner == 0 ||
        everyoneWrites) {
        return true;
    }
    // A file made in a folder that passes its group on carries that group whoever made it: the
    // maker must belong to it.
    return kSharedFolders && groupWrites && journal.group == table.group &&
           userInGroup(journal.owner, journal.group);
}

bool writersLockOnThisSystem() {
    return true;
}

bool writableByThisPlayer(const fs::path& path) {
    return ::access(path.c_str(), W_OK) == 0;
}

fs::path refusedLink(const fs::path& table, bool fileThere) {
    return fileThere ? linkNotFollowed(table, Links::FollowInPrivateFolder) : fs::path();
}

std::string linkRefusedText(const fs::path& table, const fs::path& link) {
    return " is " +
           (link == table ? std::string("a symbolic link")
                          : "reached through the symbolic link " + pathText(link)) +
           " in a folder that other players may write, and the game follows no link there";
}

}  // namespace tavlora::scores
