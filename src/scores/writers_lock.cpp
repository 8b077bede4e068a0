#include "scores/writers_lock.h"

#include "scores/platform_rules.h"
#include "scores/table_journal.h"

namespace tavlora::scores {

namespace {

constexpr std::uint32_t kGroupRead = 0040;
constexpr std::uint32_t kGroupWrite = 0020;
constexpr std::uint32_t kOthersRead = 0004;
constexpr std::uint32_t kOthersWrite = 0002;

// Read and write for exactly the classes that may write the table.
std::uint32_t writersMode(const FileFacts& table) {
    return 0600 | ((table.mode & kGroupWrite) != 0 ? 0060U : 0U) |
           ((table.mode & kOthersWrite) != 0 ? 0006U : 0U);
}

// A lock file that only the table's writers may open, made by one of them.
bool writersOnly(const FileFacts& lock, const FileFacts& table) {
    return madeByAWriterOf(lock, table, thisPlayer()) &&
           (lock.mode & 0066) == (writersMode(table) & 0066) &&
           ((lock.mode & 0060) == 0 || lock.group == table.group);
}

// Made this player's alone, then given the table's group and the writers' bits; nothing when
// the group cannot be given where the group writes the table (its members could not open it).
FileDescriptor makeLock(const std::filesystem::path& path, const FileFacts& table,
                        std::error_code& error) {
    FileDescriptor file = FileDescriptor::create(path, 0600, error);
    if (!file.isOpen()) {
        return file;
    }
    const FileFacts made = file.facts(error);
    if (!error && made.group != table.group && (table.mode & kGroupWrite) != 0) {
        file.setGroup(table.group, error);
    }
    if (!error) {
        file.setMode(writersMode(table), error);
    }
    if (error) {
        std::error_code ignored;
        file.close(ignored);
        removeFile(path, ignored);
    }
    return file;
}

}  // namespace

bool WritersLock::neededFor(const FileFacts& table) {
    if (!writersLockOnThisSystem()) {
        return false;  // the table's own lock: see the README
    }
    if constexpr (!kSharedFolders) {
        return false;  // every tab of the page writes: none is a mere reader
    }
    return ((table.mode & kGroupRead) != 0 && (table.mode & kGroupWrite) == 0) ||
           ((table.mode & kOthersRead) != 0 && (table.mode & kOthersWrite) == 0);
}

WritersLock WritersLock::open(const std::filesystem::path& table, const FileFacts& facts,
                              bool make) {
    std::filesystem::path path = table;
    path += "-lock";  // appended as a path: a name in no code page survives
    std::error_code error;
    for (int tries = 0; tries < 3; ++tries) {
        FileDescriptor file =
            FileDescriptor::open(path, FileDescriptor::Access::WriteOnly, Links::Refuse, error);
        if (file.isOpen()) {
            const FileFacts lock = file.facts(error);
            if (!error && writersOnly(lock, facts)) {
                return {State::Open, std::move(file), false};
            }
        } else if (error == std::errc::permission_denied) {
            return {State::NotAWriter, {}, false};
        }
        if (!make) {
            return {State::Unusable, {}, false};
        }
        if (file.isOpen() || error == std::errc::too_many_symbolic_link_levels) {
            file = {};
            removeFile(path, error);  // not the writers' own: made anew, if it may go
            if (error) {
                return {State::Unusable, {}, false};
            }
        }
        FileDescriptor made = makeLock(path, facts, error);
        if (made.isOpen()) {
            return {State::Open, std::move(made), true};
        }
        if (error != std::errc::file_exists) {
            return {State::Unusable, {}, false};
        }
    }
    return {State::Unusable, {}, false};
}

}  // namespace tavlora::scores
