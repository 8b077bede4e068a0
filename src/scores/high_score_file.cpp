#include "scores/high_score_file.h"

#include <cerrno>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "scores/default_table.h"
#include "scores/ranking.h"
#include "scores/record_file.h"
#include "scores/table_journal.h"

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

HighScoreTable readRecords(const RecordFile& file) {
    HighScoreTable table;
    for (int i = 1; i <= kRecordCount; ++i) {
        table[i - 1] = readSlot(file, i);
    }
    return table;
}

}  // namespace

std::filesystem::path highScorePath(const std::filesystem::path& programFolder) {
    return programFolder / "highscores" / "highscores.dat";
}

HighScoreFile::HighScoreFile(const std::filesystem::path& programFolder)
    : HighScoreFile(programFolder, std::string(defaultTableBytes())) {}

HighScoreFile::HighScoreFile(const std::filesystem::path& folder, std::string seed)
    : path_(highScorePath(folder)), seed_(std::move(seed)), journal_(path_) {}

HighScoreRecord HighScoreFile::readRecord(int n) const {
    checkRecordNumber(n, "record");
    HighScoreRecord record;
    readShared([&](const RecordFile& file) { record = readSlot(file, n); });
    return record;
}

HighScoreTable HighScoreFile::readAll() const {
    HighScoreTable table;
    readShared([&](const RecordFile& file) { table = readRecords(file); });
    return table;
}

void HighScoreFile::readShared(const std::function<void(const RecordFile&)>& read) const {
    // Under the shared lock no insertion is under way, so a journal seen then was left by one
    // that was cut off. Once it is settled, only another insertion cut off meanwhile can leave
    // a new one: a few rounds are plenty.
    constexpr int kSettleRounds = 3;
    for (int round = 0;; ++round) {
        RecordFile file(path_, RecordFile::Access::ReadOnly);
        file.lockShared(patience_);
        if (!journal_.present()) {
            read(file);
            file.close();
            return;
        }
        file.close();
        if (round == kSettleRounds) {
            throw HighScoreFileError(HighScoreFileError::Step::Journal, journal_.path(), {},
                                     "The high-score journal " + pathText(journal_.path()) +
                                         " is back each time it is settled: the table " +
                                         pathText(path_) + " is left unread");
        }
        settleJournal();
    }
}

void HighScoreFile::settleJournal() const {
    std::optional<RecordFile> file;
    try {
        file.emplace(path_, RecordFile::Access::WriteOnly);
    } catch (const HighScoreFileError& error) {
        if (error.step() != HighScoreFileError::Step::Open) {
            throw;
        }
        throw HighScoreFileError(HighScoreFileError::Step::Journal, journal_.path(), error.reason(),
                                 "Could not finish the insertion kept in the high-score journal " +
                                     pathText(journal_.path()) +
                                     ", which the table needs before it is read: " + error.what() +
                                     ". The journal is kept for a player who may write the table.");
    }
    file->lockExclusive(patience_);
    settleJournal(*file);
    file->close();
}

void HighScoreFile::settleJournal(const RecordFile& table) const {
    if (!journal_.present()) {
        return;
    }
    const std::optional<std::string> kept = journal_.read();
    if (!kept) {
        return;  // settled by another copy of the game meanwhile
    }
    const RecordFile::Identity identity = table.identity();
    const std::optional<std::string> image =
        journalImage(*kept, journalIdentity(path_, identity), journalImageSize(identity.size));
    if (image) {
        // The insertion completed: every slot written as the journal has it, in place.
        try {
            for (int n = 1; n <= kRecordCount; ++n) {
                const std::uint64_t at = slotOffset(n);
                table.writeAt(at, std::string_view(*image).substr(at, kSlotSize), n);
            }
            table.flush();
        } catch (const HighScoreFileError& error) {
            throw HighScoreFileError(
                HighScoreFileError::Step::Journal, journal_.path(), error.reason(),
                "Could not finish the insertion kept in the high-score journal " +
                    pathText(journal_.path()) + ": " + error.what() +
                    ". The journal is kept for the next try.");
        }
    }
    // Applied, or torn (its insertion never touched the table) or another table's: gone.
    journal_.remove();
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
    if (journal_.present()) {
        file.lockExclusive(patience_);
        settleJournal(file);
    }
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
    settleJournal(file);  // one of an empty table is another table's: dropped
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
    if (journal_.present()) {
        file.lockExclusive(patience_);
        settleJournal(file);
    }
    file.close();
}

InsertOutcome HighScoreFile::insertRanked(std::int32_t gametime,
                                          const HighScoreRecord& entry) const {
    RecordFile file(path_, RecordFile::Access::WriteOnly);
    file.lockExclusive(patience_);
    settleJournal(file);  // an insertion cut off earlier is completed or dropped first
    const RecordFile::Identity identity = file.identity();
    // As it is now, with no other insertion under way; read without a lock of its own, which
    // would wait for the one this insertion holds.
    RecordFile reader(path_, RecordFile::Access::ReadOnly);
    const HighScoreTable stored = readRecords(reader);
    std::string image =
        reader.readAt(0, static_cast<std::size_t>(journalImageSize(identity.size)), 1);
    reader.close();
    const Ranking ranking = rankNewTime(gametime, stored, path_);
    if (!ranking.ok()) {
        file.close();
        return InsertOutcome::failed(InsertFailure::StoredTimeBad, ranking.message());
    }
    const int place = ranking.value();
    if (place > kRecordCount) {
        file.close();
        return InsertOutcome::failed(InsertFailure::NoLongerQualifies, {});
    }
    // The slots as the insertion leaves them, filler and all, kept in the journal until the
    // table holds them.
    for (int i = place; i <= kRecordCount - 1; ++i) {
        image.replace(slotOffset(i + 1), HighScoreRecord::kSize, stored[i - 1].bytes());
    }
    image.replace(slotOffset(place), HighScoreRecord::kSize, entry.bytes());
    const bool journaled = journal_.write(journalBytes(journalIdentity(path_, identity), image));
    try {
        writeInsertion(file, place, stored, entry);
    } catch (const HighScoreFileError&) {
        if (journaled) {
            journal_.discard();  // the records are put back: the insertion is not to be redone
        }
        throw;
    }
    if (journaled) {
        journal_.remove();
    }
    file.close();
    return InsertOutcome::of(place);
}

}  // namespace tavlora::scores
