#include "scores/high_score_file.h"

#include <cerrno>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "scores/default_table.h"
#include "scores/ranking.h"
#include "scores/record_file.h"

#ifndef _WIN32
#include <unistd.h>
#else
#include <process.h>
#endif

namespace tavlora::scores {

namespace {

std::uint64_t slotOffset(int record) {
    return static_cast<std::uint64_t>(record - 1) * kSlotSize;
}

void checkRecordNumber(int n, const char* what) {
    if (n < 1 || n > kRecordCount) {
        throw std::out_of_range(std::string(what) + " " + std::to_string(n) + " is not 1 to 5");
    }
}

HighScoreRecord readSlot(const RecordFile& file, int record) {
    return HighScoreRecord::fromBytes(
        file.readAt(slotOffset(record), HighScoreRecord::kSize, record));
}

}  // namespace

std::filesystem::path highScorePath(const std::filesystem::path& programFolder) {
    return programFolder / "highscores" / "highscores.dat";
}

HighScoreFile::HighScoreFile(const std::filesystem::path& programFolder)
    : HighScoreFile(programFolder, std::string(defaultTableBytes())) {}

HighScoreFile::HighScoreFile(const std::filesystem::path& folder, std::string seed)
    : path_(highScorePath(folder)), seed_(std::move(seed)) {}

HighScoreRecord HighScoreFile::readRecord(int n) const {
    checkRecordNumber(n, "record");
    RecordFile file(path_, RecordFile::Access::ReadOnly);
    file.lockShared(patience_);
    HighScoreRecord record = readSlot(file, n);
    file.close();
    return record;
}

HighScoreTable HighScoreFile::readAll() const {
    return readTable(true);
}

HighScoreTable HighScoreFile::readTable(bool lock) const {
    RecordFile file(path_, RecordFile::Access::ReadOnly);
    if (lock) {
        file.lockShared(patience_);
    }
    HighScoreTable table;
    for (int i = 1; i <= kRecordCount; ++i) {
        table[i - 1] = readSlot(file, i);
    }
    file.close();
    return table;
}

namespace {

// Writes records place + 1 to 5 (the copy's entries one place down) and then the entry at
// place. Should a write fail, every record it had begun to write, the failing one included,
// gets its old bytes back, as far as the file still takes writes, before the failure goes on
// to the caller.
void writeInsertion(const RecordFile& file, int place, const HighScoreTable& copy,
                    const HighScoreRecord& entry) {
    std::vector<int> begun;
    try {
        for (int i = place; i <= kRecordCount - 1; ++i) {
            begun.push_back(i + 1);
            file.writeAt(slotOffset(i + 1), copy[i - 1].bytes(), i + 1);
        }
        begun.push_back(place);
        file.writeAt(slotOffset(place), entry.bytes(), place);
        file.flush();
    } catch (const HighScoreFileError&) {
        for (auto n = begun.rbegin(); n != begun.rend(); ++n) {
            try {
                file.writeAt(slotOffset(*n), copy[*n - 1].bytes(), *n);
            } catch (const HighScoreFileError&) {
                // the first failure is the one to report
            }
        }
        throw;
    }
}

[[noreturn]] void failCreate(const std::filesystem::path& path, std::error_code reason) {
    throw HighScoreFileError(
        HighScoreFileError::Step::Create, path, reason,
        "Could not make a fresh high-score file " + pathText(path) + ": " + reason.message());
}

int processId() {
#ifdef _WIN32
    return ::_getpid();
#else
    return static_cast<int>(::getpid());
#endif
}

}  // namespace

void HighScoreFile::insertAt(int place, const HighScoreTable& copy,
                             const HighScoreRecord& entry) const {
    checkRecordNumber(place, "place");
    RecordFile file(path_, RecordFile::Access::WriteOnly);
    writeInsertion(file, place, copy, entry);
    file.close();
}

bool HighScoreFile::ensureTable() const {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(path_, error);
    if (fs::exists(status)) {
        if (!fs::is_regular_file(status) || fs::file_size(path_, error) != 0 || error) {
            return false;  // a file with something in it, or no plain file: the reads judge it
        }
        return fillEmptyTable();
    }
    if (status.type() != fs::file_type::not_found) {
        return false;  // it cannot be looked at (a folder without access): the reads say why
    }
    return makeMissingTable();
}

bool HighScoreFile::fillEmptyTable() const {
    // In place, under the lock, unless another copy of the game just did.
    std::error_code error;
    RecordFile file(path_, RecordFile::Access::WriteOnly);
    file.lockExclusive(patience_);
    if (std::filesystem::file_size(path_, error) != 0 || error) {
        file.close();
        return false;
    }
    file.writeAt(0, seed_, 1);
    file.flush();
    file.close();
    return true;
}

bool HighScoreFile::makeMissingTable() const {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::create_directories(path_.parent_path(), error);
    if (error) {
        failCreate(path_, error);
    }
    // Made under a name of its own and linked into place, so that a reader never sees half a
    // table and a table another copy of the game made meanwhile is never replaced.
    fs::path fresh = path_;  // appended to as a path: a name in no code page survives
    fresh += ".new-" + std::to_string(processId());
    try {
        {
            RecordFile::create(fresh);
            RecordFile file(fresh, RecordFile::Access::WriteOnly);
            file.writeAt(0, seed_, 1);
            file.flush();
            file.close();
        }
        fs::create_hard_link(fresh, path_, error);
        const bool madeHere = !error;
        if (error && error != std::errc::file_exists) {
            const std::error_code reason = error;
            fs::remove(fresh, error);
            failCreate(path_, reason);
        }
        fs::remove(fresh, error);
        return madeHere;
    } catch (const HighScoreFileError& failure) {
        fs::remove(fresh, error);
        failCreate(path_,
                   failure.reason() ? failure.reason() : std::make_error_code(std::errc::io_error));
    }
}

void HighScoreFile::checkWritable() const {
    RecordFile file(path_, RecordFile::Access::WriteOnly);
    file.close();
}

InsertOutcome HighScoreFile::insertRanked(std::int32_t gametime,
                                          const HighScoreRecord& entry) const {
    RecordFile file(path_, RecordFile::Access::WriteOnly);
    file.lockExclusive(patience_);
    // As it is now, with no other insertion under way; read without a lock of its own, which
    // would wait for the one this insertion holds.
    const HighScoreTable stored = readTable(false);
    const Ranking ranking = rankNewTime(gametime, stored, path_);
    if (!ranking.ok()) {
        file.close();
        return InsertOutcome::failed(InsertFailure::StoredTimeBad, ranking.message());
    }
    if (ranking.value() > kRecordCount) {
        file.close();
        return InsertOutcome::failed(InsertFailure::NoLongerQualifies, {});
    }
    writeInsertion(file, ranking.value(), stored, entry);
    file.close();
    return InsertOutcome::of(ranking.value());
}

}  // namespace tavlora::scores
