/*
 * Opens the high-score table by its name once, then does its reads, writes, locks and checks
 * through that one descriptor, so that a later change of what the name stands for does not switch
 * files halfway. The constructor settles whether the thing opened may be used at all and keeps its
 * facts, which the lock later needs to choose what to lock. A caller that must not meet another's
 * insertion locks after opening and before its first read or write, and keeps the lock until
 * close. Failures of the file layer come back as error codes and leave here as HighScoreFileError,
 * with the step and a sentence for the player.
 */
#include "scores/record_file.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <thread>

#include "scores/high_score_file_error.h"
#include "scores/platform_rules.h"

namespace tavlora::scores {

namespace {

using Step = HighScoreFileError::Step;

// "Could not <what> the high-score file <path><how>: <reason>"
[[noreturn]] void fail(Step step, const std::filesystem::path& path, std::error_code reason,
                       const std::string& what, const std::string& how = {}) {
    std::string message = "Could not " + what + " the high-score file " + pathText(path) + how;
    if (reason) {
        message += ": " + reason.message();
    }
    throw HighScoreFileError(step, path, reason, message);
}

// Ends in "of" because fail puts it before "the high-score file": with record 3, "write " and this
// give "Could not write record 3 of the high-score file" and the path.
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
                                     ": it is " + kind + " where the table's file should be. " +
                                     "Move it away, and the game makes a fresh table there.");
    };
    // Looked at by name before the open, so that a folder or a pipe is told by its kind instead of
    // by whatever error opening it would give. The name can change hands before the open, so the
    // same question is asked of the descriptor afterwards.
    if (const std::string kind = otherKindAt(path_); !kind.empty()) {
        notAFile(kind);
    }
    std::error_code error;
    file_ = FileDescriptor::open(
        path_, reading ? FileDescriptor::Access::ReadOnly : FileDescriptor::Access::WriteOnly,
        Links::FollowInPrivateFolder, error);
    if (!file_.isOpen()) {
        // refuseLink throws when it finds the link to blame. When it finds none it returns, and
        // the plain open failure below reports the system's reason.
        if (kSharedFolders && error == std::errc::too_many_symbolic_link_levels) {
            refuseLink(how, error);
        }
        fail(Step::Open, path_, error, "open", how);
    }
    const FileFacts facts = file_.facts(error);
    if (error) {
        fail(Step::Open, path_, error, "look at");
    }
    opened_ = facts;
    if (!facts.regular()) {
        notAFile(facts.kind);  // it changed since the look; the descriptor closes it
    }
    // Reading such a file is let through: only a write would change what its other names show too.
    if (!reading && sharedSecondName(path_, facts)) {
        throw HighScoreFileError(Step::Link, path_, {},
                                 "Could not open the high-score file " + pathText(path_) + how +
                                     ": it is a file of " + std::to_string(facts.links) +
                                     " names in a folder that other players may write, and the "
                                     "game writes no file with a second name there");
    }
}

void RecordFile::refuseLink(const char* how, std::error_code reason) const {
    const std::filesystem::path link = linkNotFollowedOn(path_);
    if (link.empty()) {
        return;
    }
    throw HighScoreFileError(Step::Link, path_, reason,
                             "Could not open the high-score file " + pathText(path_) + how + ": " +
                                 whyLinkRefused(link, path_));
}

bool RecordFile::secondNameInSharedFolder() const {
    // Asks for the facts afresh instead of using opened_, since a name can be added or removed
    // while the file is open.
    return sharedSecondName(path_, facts());
}

void RecordFile::create(const std::filesystem::path& path, std::uint32_t mode) {
    std::error_code error;
    FileDescriptor file = FileDescriptor::create(path, mode, error);
    if (error) {
        fail(Step::Create, path, error, "make");
    }
    file.close(error);
    if (error) {
        fail(Step::Close, path, error, "close");
    }
}

// The record number serves the messages alone; offset and size decide what is read.
std::string RecordFile::readAt(std::uint64_t offset, std::size_t size, int record) const {
    std::string bytes(size, '\0');
    std::error_code error;
    const std::size_t done = file_.readAt(offset, bytes.data(), size, error);
    if (error) {
        fail(Step::Read, path_, error, "read " + recordName(record));
    }
    // Reaching the end of the file is no error to the system, so a short count needs its own test.
    // With 40 bytes wanted at 100 and 25 read, the message gives the end as byte 125 and the
    // record's end as byte 140.
    if (done < size) {
        std::string message =
            "Could not read " + recordName(record) + " the high-score file " + pathText(path_) +
            ": the file ends at byte " + std::to_string(endOfFile(offset + done)) +
            ", before the end of the record at byte " + std::to_string(offset + size);
        throw HighScoreFileError(Step::TooShort, path_, {}, message);
    }
    return bytes;
}

std::string RecordFile::readUpTo(std::uint64_t offset, std::size_t size) const {
    std::string bytes(size, '\0');
    std::error_code error;
    bytes.resize(file_.readAt(offset, bytes.data(), size, error));
    if (error) {
        fail(Step::Read, path_, error, "read");
    }
    return bytes;
}

void RecordFile::writeAt(std::uint64_t offset, std::string_view bytes, int record) const {
    std::error_code error;
    file_.writeAt(offset, bytes, error);
    if (error) {
        fail(Step::Write, path_, error, "write " + recordName(record));
    }
}

void RecordFile::resize(std::uint64_t size) const {
    std::error_code error;
    file_.resize(size, error);
    if (error) {
        fail(Step::Write, path_, error, "write", " to its new end at byte " + std::to_string(size));
    }
}

std::uint64_t RecordFile::endOfFile(std::uint64_t readUpTo) const {
    std::error_code error;
    const FileFacts facts = file_.facts(error);
    // The size as it is now; should it have grown since the read, the read's end is the truth.
    return !error && facts.size < readUpTo ? facts.size : readUpTo;
}

// Ends in one of three ways: the writers' lock is held, a reader goes on without a lock, or the
// table's own lock is held. A writer for whom the writers' lock is not open falls through to the
// table's own lock, never to none.
void RecordFile::lock(bool exclusive, const LockPatience& patience) const {
    if (kSharedFolders && WritersLock::neededFor(opened_)) {
        WritersLock writers = WritersLock::open(path_, opened_, exclusive);
        if (writers.state() == WritersLock::State::Open) {
            if (!waitForLock(writers.descriptor().get(), exclusive, patience)) {
                busy();
            }
            // Whoever locked the table itself before there was a lock of its writers is let
            // finish; one that holds it for longer than an insertion takes is no writer.
            if (writers.made()) {
                (void)waitForLock(file_.get(), true, patience);
            }
            // Kept in the object, since the lock must outlive this call and last until close.
            writersLock_ = std::move(writers);
            return;
        }
        if (writers.state() == WritersLock::State::NotAWriter && !exclusive) {
            unlocked_ = true;  // a reader who locks nothing: the reads look again for a change
            return;
        }
    }
    if (!waitForLock(file_.get(), exclusive, patience)) {
        busy();
    }
}

// The lock is tried before the time is looked at, so a limit of zero still gives one try.
bool RecordFile::waitForLock(int descriptor, bool exclusive, const LockPatience& patience) const {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + patience.limit;
    while (tryLockFile(descriptor, exclusive) != 0) {
        // Only a lock held elsewhere is worth waiting for; another failure would come back on each
        // try.
        if (errno != EWOULDBLOCK && errno != EAGAIN) {
            fail(Step::Lock, path_, lastError(), "lock");
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // The cast drops part milliseconds, so less than one left counts as none and the loop does
        // not spin on pauses of zero.
        if (left.count() <= 0) {
            return false;
        }
        // With 7 ms left the pause is 7, not 20, and one more try follows it.
        const std::chrono::milliseconds pause = std::min(left, std::chrono::milliseconds(20));
        if (patience.pause) {
            patience.pause(pause);
        } else {
            std::this_thread::sleep_for(pause);
        }
    }
    return true;
}

void RecordFile::busy() const {
    throw HighScoreFileError(Step::Busy, path_,
                             std::make_error_code(std::errc::resource_unavailable_try_again),
                             "Could not lock the high-score file " + pathText(path_) +
                                 ": another program is using the high-score table");
}

void RecordFile::lockExclusive(const LockPatience& patience) const {
    lock(true, patience);
}

void RecordFile::lockShared(const LockPatience& patience) const {
    lock(false, patience);
}

void RecordFile::flush() const {
    std::error_code error;
    file_.flush(error);
    if (error) {
        fail(Step::Write, path_, error, "flush", " to the disk");
    }
}

FileFacts RecordFile::facts() const {
    std::error_code error;
    FileFacts facts = file_.facts(error);
    if (error) {
        fail(Step::Read, path_, error, "look at");
    }
    return facts;
}

void RecordFile::close() {
    std::error_code error;
    file_.close(error);
    writersLock_.reset();  // its lock goes with the table's last write
    // Thrown only after the writers' lock is let go, so a failed close does not keep other players
    // waiting.
    if (error) {
        fail(Step::Close, path_, error, "close");
    }
}

}  // namespace tavlora::scores
