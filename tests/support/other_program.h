#pragma once

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <stdexcept>

#include "scores/high_score_file_error.h"
#include "scores/record_file.h"

namespace tavlora::testing {

// Another copy of the game holding the table's lock (shared or exclusive, as a reader or an
// insertion of a player who may write the table takes it) until released or destroyed: a child
// process, so that the lock is truly someone else's. A shared one is taken after an insertion's
// lock, as by a game that has recorded a time there before.
class LockHolder {
public:
    LockHolder(const std::filesystem::path& file, bool exclusive) {
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(release_) != 0) {
            throw std::runtime_error("could not make the lock holder's pipes");
        }
        child_ = ::fork();
        if (child_ == 0) {
            ::close(ready[0]);
            ::close(release_[1]);  // else the read below never sees the parent let go
            bool locked = false;
            std::optional<scores::RecordFile> table;
            try {
                table.emplace(file, scores::RecordFile::Access::WriteOnly);
                table->lockExclusive();
                if (!exclusive) {
                    table->close();
                    table.emplace(file, scores::RecordFile::Access::ReadOnly);
                    table->lockShared();
                }
                locked = true;
            } catch (const scores::HighScoreFileError&) {
                // told to the parent below
            }
            char byte = locked ? '1' : '0';
            (void)!::write(ready[1], &byte, 1);
            (void)!::read(release_[0], &byte, 1);  // until released, or the parent is gone
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release_[0]);
        char byte = '0';
        if (::read(ready[0], &byte, 1) != 1 || byte != '1') {
            ::close(ready[0]);
            release();
            throw std::runtime_error("the lock holder could not lock " + file.string());
        }
        ::close(ready[0]);
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;
    ~LockHolder() { release(); }

    // Lets the lock go: the holder ends.
    void release() {
        if (child_ > 0) {
            ::close(release_[1]);
            ::waitpid(child_, nullptr, 0);
            child_ = -1;
        }
    }

private:
    pid_t child_ = -1;
    int release_[2]{-1, -1};
};

}  // namespace tavlora::testing
