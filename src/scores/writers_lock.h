#pragma once

#include <filesystem>

#include "scores/file_io.h"

namespace tavlora::scores {

// The lock of a table that some may read who may not write it: a lock on the table itself could
// be taken by any of them (a reader's shared lock stops every insertion), so those who may write
// it lock <table>-lock instead, a file that only they may open. It is made by the first
// insertion, this player's alone until it has the table's group and the table's write bits as
// its only bits, and kept; one that grants anything to anyone the table does not let write is
// no lock of the table's writers: removed and made anew, or, where it cannot be removed, passed
// over for the lock on the table itself.
class WritersLock {
public:
    enum class State {
        Open,        // this player may write the table: lock the descriptor
        NotAWriter,  // this player may not open it: a reader who takes no lock
        Unusable     // none to be had (none made yet, a folder this player may not add to, a
                     // stranger's that cannot go): the table itself is locked, as without one
    };

    // Whether the table lets anyone read it who may not write it.
    [[nodiscard]] static bool neededFor(const FileFacts& table);
    // The lock file of the table at path, opened for writing; made when missing and make is
    // set (an insertion's).
    [[nodiscard]] static WritersLock open(const std::filesystem::path& table,
                                          const FileFacts& facts, bool make);

    [[nodiscard]] State state() const { return state_; }
    [[nodiscard]] const FileDescriptor& descriptor() const { return file_; }
    // Made by this open: whoever still locks the table itself is waited for once.
    [[nodiscard]] bool made() const { return made_; }

private:
    WritersLock(State state, FileDescriptor file, bool made)
        : state_(state), file_(std::move(file)), made_(made) {}

    State state_ = State::Unusable;
    FileDescriptor file_;
    bool made_ = false;
};

}  // namespace tavlora::scores
