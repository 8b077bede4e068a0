#include "scores/high_score_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "scores/default_table.h"
#include "scores/platform_rules.h"
#include "scores/ranking.h"
#include "scores/record_file.h"
#include "scores/table_journal.h"
#include "scores/whole_table.h"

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

// A record from the table's first bytes as a journal leaves them, where they reach that far;
// else from the file.
HighScoreRecord readSlot(const RecordFile& file, int record,
                         const std::optional<std::string>& view) {
    const std::uint64_t at = slotOffset(record);
    if (view && at + HighScoreRecord::kSize <= view->size()) {
        return HighScoreRecord::fromBytes(
            view->substr(static_cast<std::size_t>(at), HighScoreRecord::kSize));
    }
    return readSlot(file, record);
}

HighScoreTable readRecords(const RecordFile& file, const std::optional<std::string>& view = {}) {
    HighScoreTable table;
    for (int i = 1; i <= kRecordCount; ++i) {
        table[i - 1] = readSlot(file, i, view);
    }
    return table;
}

// What a journal found beside the table is to this table.
struct Verdict {
    enum class Kind {
        NotOurs,   // unreadable, made by someone who may not write the table, torn or damaged
        Foreign,   // whole, but no insertion of the table as it is stored
        Finished,  // its insertion is in the table already
        ToFinish,  // its insertion was cut off in this table
    } kind;
    std::string why;    // for NotOurs and Foreign
    std::string after;  // for Finished and ToFinish: the table's first bytes after the insertion
    // Where the table ends after a replacement of the whole table; none for an insertion.
    std::optional<std::uint64_t> sizeAfter;
};

Verdict judge(const TableJournal::Found& found, const FileFacts& table,
              const std::filesystem::path& tablePath, std::string_view tableBytes) {
    using Kind = Verdict::Kind;
    if (found.facts.throughLink) {
        return {Kind::NotOurs, "it is a symbolic link", {}, {}};
    }
    if (found.unreadable) {
        return {Kind::NotOurs, "it cannot be read (" + found.unreadable.message() + ")", {}, {}};
    }
    if (!found.facts.regular()) {
        return {Kind::NotOurs, "it is " + found.facts.kind + ", not a file", {}, {}};
    }
    if (!madeByAWriterOf(found.facts, table, thisPlayer())) {
        return {Kind::NotOurs, "it was not made by a player who may write the table", {}, {}};
    }
    const std::optional<JournalContent> content = parseJournal(found.bytes);
    if (!content) {
        return {Kind::NotOurs, "it is torn or damaged", {}, {}};
    }
    switch (fitOf(*content, pathText(tablePath.filename()), tableBytes)) {
        case JournalFit::Finished:
            return {Kind::Finished, {}, content->after, content->sizeAfter};
        case JournalFit::ToFinish:
            return {Kind::ToFinish, {}, content->after, content->sizeAfter};
        case JournalFit::Foreign:
            break;
    }
    return {Kind::Foreign, "it holds no insertion of the table as it is stored", {}, {}};
}

// A journal that will not go though the table holds its insertion: said in the same words after
// the insertion and at a later access, so that the player is told it once.
std::string leftoverJournal(const std::filesystem::path& table,
                            const std::filesystem::path& journal, std::error_code reason) {
    return "The high-score table " + pathText(table) + " holds every time, but its journal " +
           pathText(journal) + " could not be removed: " + reason.message() +
           ". The next game to use the table removes it.";
}

// The table's first bytes, as far as a journal would hold them and one more (so that a
// replacement's end is seen), read through a second opening that must be the same file.
std::string tableBytesOf(const std::filesystem::path& path, const FileFacts& table) {
    RecordFile reader(path, RecordFile::Access::ReadOnly);
    if (!reader.facts().sameFileAs(table)) {
        throw HighScoreFileError(HighScoreFileError::Step::Open, path, {},
                                 "Could not read the high-score file " + pathText(path) +
                                     ": another file took its name while it was open");
    }
    std::string bytes = reader.readUpTo(0, static_cast<std::size_t>(kMostTableSize) + 1);
    reader.close();
    return bytes;
}

}  // namespace

std::filesystem::path highScorePath(const std::filesystem::path& programFolder) {
    return programFolder / "highscores" / "highscores.dat";
}

HighScoreFile::HighScoreFile(const std::filesystem::path& programFolder)
    : HighScoreFile(programFolder, std::string(defaultTableBytes())) {}

HighScoreFile::HighScoreFile(const std::filesystem::path& folder, std::string freshTable)
    : path_(highScorePath(folder)), freshTable_(std::move(freshTable)), journal_(path_) {}

HighScoreRecord HighScoreFile::readRecord(int n) const {
    checkRecordNumber(n, "record");
    HighScoreRecord record;
    readShared([&](const RecordFile& file, const std::optional<std::string>& view) {
        record = readSlot(file, n, view);
    });
    return record;
}

HighScoreTable HighScoreFile::readAll() const {
    HighScoreTable table;
    readShared([&](const RecordFile& file, const std::optional<std::string>& view) {
        table = readRecords(file, view);
    });
    return table;
}

void HighScoreFile::readShared(
    const std::function<void(const RecordFile&, const std::optional<std::string>&)>& read) const {
    using Step = HighScoreFileError::Step;
    // Under the shared lock no insertion is under way, so a journal seen then was left by one
    // that was cut off. Once it is settled, only another insertion cut off meanwhile can leave
    // a new one: after a few rounds the table is read as it stands.
    constexpr int kSettleRounds = 3;
    bool settle = true;
    std::optional<std::string> cannotFinish;  // why a journal could not be written in
    for (int round = 0;; ++round) {
        RecordFile file(path_, RecordFile::Access::ReadOnly);
        file.lockShared(patience_);
        const OpenFolder folder = journal_.openFolder();
        // A reader who may not write the table locks nothing: what it read stands once the
        // table is seen unchanged after the read, with no journal begun meanwhile.
        const std::optional<std::string> seen =
            file.unlocked() ? std::optional(file.readUpTo(0, kRecordCount * kSlotSize))
                            : std::nullopt;
        if (!journal_.lookBeside(folder).any()) {
            read(file, std::nullopt);
            const bool changed = seen && (file.readUpTo(0, kRecordCount * kSlotSize) != *seen ||
                                          journal_.lookBeside(folder).any());
            file.close();
            if (!changed || round == kSettleRounds) {
                return;
            }
            continue;
        }
        if (!settle || round == kSettleRounds) {
            const std::optional<std::string> view = journalView(folder, file);
            if (view && cannotFinish) {
                tellJournalKept(*cannotFinish);
            }
            read(file, view);
            file.close();
            return;
        }
        file.close();
        try {
            settle = settleJournal(folder) == Settled::Clear;
        } catch (const HighScoreFileError& error) {
            if (error.step() != Step::Open && error.step() != Step::Journal) {
                throw;
            }
            cannotFinish = error.what();
            settle = false;
        }
    }
}

void HighScoreFile::tellJournalKept(const std::string& cannotFinish) const {
    // A table this player may not write: shown as the journal leaves it, which someone who may
    // write it will finish.
    tell("The high-score journal " + pathText(journal_.path()) +
         " holds an insertion that the table " + pathText(path_) +
         " still needs, and it could not be written into the table: " + cannotFinish +
         ". The table is shown as the journal leaves it; the journal is kept for a player who may "
         "write the table.");
}

HighScoreFile::Settled HighScoreFile::settleJournal(const OpenFolder& folder) const {
    RecordFile file(path_, RecordFile::Access::WriteOnly);
    file.lockExclusive(patience_);
    const Settled settled = settleJournal(folder, file);
    file.close();
    return settled;
}

HighScoreFile::Settled HighScoreFile::settleJournal(const OpenFolder& folder,
                                                    const RecordFile& table) const {
    const TableJournal::Beside beside = journal_.lookBeside(folder);
    const Settled common =
        beside.common ? settleJournal(journal_, folder, table, beside.listed) : Settled::Clear;
    bool ownNameLeft = false;
    for (const TableJournal& journal : beside.ownNames) {
        ownNameLeft =
            settleJournal(journal, folder, table, beside.listed) != Settled::Clear || ownNameLeft;
    }
    if (common == Settled::Ignored) {
        return beside.listed ? Settled::OwnName : Settled::Ignored;
    }
    return ownNameLeft ? Settled::OwnNameLeft : Settled::Clear;
}

HighScoreFile::Settled HighScoreFile::settleJournal(const TableJournal& journal,
                                                    const OpenFolder& folder,
                                                    const RecordFile& table,
                                                    bool ownNamesFound) const {
    const std::optional<TableJournal::Found> found = journal.read();
    if (!found) {
        return Settled::Clear;  // settled by another copy of the game meanwhile
    }
    const FileFacts facts = table.facts();
    const std::string stored = tableBytesOf(path_, facts);
    const Verdict verdict = judge(*found, facts, path_, stored);
    if (verdict.kind == Verdict::Kind::ToFinish) {
        finishInsertion(journal, table, stored, verdict.after, verdict.sizeAfter);
    }
    // Finished now, or never this table's: gone.
    const std::error_code error = journal.remove(folder, table.descriptor());
    if (!error) {
        return Settled::Clear;
    }
    if (verdict.kind == Verdict::Kind::NotOurs || verdict.kind == Verdict::Kind::Foreign) {
        tell("The high-score journal " + pathText(journal.path()) +
             " beside the table is no journal the game can use (" + verdict.why +
             "), and it could not be removed: " + error.message() +
             ". The game goes on with the table " + pathText(path_) + " as it is stored" +
             (ownNamesFound ? "; a new time is journaled under a name of your own beside it."
                            : "; until that file is gone, a new time is written without the "
                              "journal's protection against a crash."));
    } else {
        tell(leftoverJournal(path_, journal.path(), error));
    }
    return Settled::Ignored;
}

// The insertion completes: every slot that does not hold it yet written, in place.
// A replacement of the whole table is finished the same way, and the table cut to its end.
void HighScoreFile::finishInsertion(const TableJournal& journal, const RecordFile& table,
                                    std::string_view stored, std::string_view after,
                                    std::optional<std::uint64_t> sizeAfter) const {
    try {
        for (std::size_t at = 0; at < after.size(); at += kSlotSize) {
            const std::size_t length = std::min(kSlotSize, after.size() - at);
            const std::string_view slot = after.substr(at, length);
            if (at >= stored.size() || stored.substr(at, length) != slot) {
                table.writeAt(at, slot, static_cast<int>(at / kSlotSize) + 1);
            }
        }
        if (sizeAfter) {
            table.resize(*sizeAfter);
        }
        table.flush();
    } catch (const HighScoreFileError& error) {
        throw HighScoreFileError(HighScoreFileError::Step::Journal, journal.path(), error.reason(),
                                 "Could not finish the insertion kept in the high-score journal " +
                                     pathText(journal.path()) + ": " + error.what() +
                                     ". The journal is kept for the next try.");
    }
}

std::optional<std::string> HighScoreFile::journalView(const OpenFolder& folder,
                                                      const RecordFile& reader) const {
    TableJournal::Beside beside = journal_.lookBeside(folder);
    if (!beside.any()) {
        return std::nullopt;
    }
    std::vector<TableJournal> journals{journal_};
    for (TableJournal& ownName : beside.ownNames) {
        journals.push_back(std::move(ownName));
    }
    const std::string stored = reader.readUpTo(0, static_cast<std::size_t>(kMostTableSize) + 1);
    const FileFacts facts = reader.facts();
    for (const TableJournal& journal : journals) {
        const std::optional<TableJournal::Found> found = journal.read();
        if (!found) {
            continue;
        }
        const Verdict verdict = judge(*found, facts, path_, stored);
        if (verdict.kind != Verdict::Kind::Finished && verdict.kind != Verdict::Kind::ToFinish) {
            continue;
        }
        if (verdict.sizeAfter) {
            return verdict.after;  // a replacement's: every byte of the table, where it ends
        }
        // An insertion's: the table's first bytes, and the bytes after them as they stand.
        std::string view = stored.substr(0, static_cast<std::size_t>(kMostTableSize));
        view.replace(0, verdict.after.size(), verdict.after);
        return view;
    }
    return std::nullopt;
}

std::optional<std::string> HighScoreFile::wholeTableAsSettled() const {
    try {
        RecordFile file(path_, RecordFile::Access::ReadOnly);
        if (file.secondNameInSharedFolder()) {
            return std::nullopt;  // anyone there may have named a file of this player's so
        }
        file.lockShared(patience_);
        std::string bytes = file.readUpTo(0, kRecordCount * kSlotSize);
        if (const std::optional<std::string> view = journalView(journal_.openFolder(), file)) {
            bytes = view->substr(0, kRecordCount * kSlotSize);
        }
        file.close();
        if (bytes.size() < kWholeTableSize) {
            return std::nullopt;
        }
        return bytes;
    } catch (const HighScoreFileError&) {
        return std::nullopt;  // no whole table to be had there
    }
}

void HighScoreFile::tell(const std::string& notice) const {
    if (tell_) {
        tell_(notice);
    } else {
        std::fprintf(stderr, "%s\n", notice.c_str());
    }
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

}  // namespace

void HighScoreFile::insertAt(int place, const HighScoreTable& copy,
                             const HighScoreRecord& entry) const {
    checkRecordNumber(place, "place");
    RecordFile file(path_, RecordFile::Access::WriteOnly);
    const OpenFolder folder = journal_.openFolder();
    if (journal_.lookBeside(folder).any()) {
        file.lockExclusive(patience_);
        (void)settleJournal(folder, file);
    }
    writeInsertion(file, place, copy, entry);
    file.close();
}

bool HighScoreFile::ensureTable() const {
    namespace fs = std::filesystem;
    std::error_code error;
    // A link is not followed here: the reads judge it, as any other file that is there.
    const fs::file_status status = fs::symlink_status(path_, error);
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
    RecordFile file(path_, RecordFile::Access::WriteOnly);
    file.lockExclusive(patience_);
    // One beside an empty table is no insertion of it: removed.
    (void)settleJournal(journal_.openFolder(), file);
    if (file.facts().size != 0) {
        file.close();
        return false;
    }
    file.writeAt(0, freshTable_, 1);
    file.flush();
    file.close();
    return true;
}

bool HighScoreFile::makeMissingTable() const {
    namespace fs = std::filesystem;
    std::error_code error;
    if (private_) {
        makeFolders(path_.parent_path(), 0700, error);
    } else {
        fs::create_directories(path_.parent_path(), error);
    }
    if (error) {
        failCreate(path_, error);
    }
    // A journal without its table is of a table that is gone: the fresh one owes it nothing.
    journal_.discard();
    // Made under a name of its own and linked into place, so that a reader never sees half a
    // table and a table another copy of the game made meanwhile is never replaced.
    fs::path fresh = path_;  // appended to as a path: a name in no code page survives
    fresh += ".new-" + std::to_string(processId());
    try {
        {
            RecordFile::create(fresh, private_ ? 0600 : 0644);
            RecordFile file(fresh, RecordFile::Access::WriteOnly);
            file.writeAt(0, freshTable_, 1);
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
    const OpenFolder folder = journal_.openFolder();
    if (journal_.lookBeside(folder).any()) {
        file.lockExclusive(patience_);
        (void)settleJournal(folder, file);
    }
    file.close();
}

InsertOutcome HighScoreFile::insertRanked(std::int32_t gametime,
                                          const HighScoreRecord& entry) const {
    RecordFile file(path_, RecordFile::Access::WriteOnly);
    file.lockExclusive(patience_);
    // An insertion cut off earlier is finished first, or its journal removed.
    const OpenFolder folder = journal_.openFolder();
    const Settled settled = settleJournal(folder, file);
    const FileFacts facts = file.facts();
    // As it is now, with no other insertion under way; read without a lock of its own, which
    // would wait for the one this insertion holds.
    RecordFile reader(path_, RecordFile::Access::ReadOnly);
    if (!reader.openedFacts().sameFileAs(facts)) {
        throw HighScoreFileError(HighScoreFileError::Step::Open, path_, {},
                                 "Could not read the high-score file " + pathText(path_) +
                                     ": another file took its name while it was open");
    }
    // The journal's image of the table first, and the records from it: one read for all.
    const std::string before =
        reader.readUpTo(0, static_cast<std::size_t>(journalImageSize(facts.size)));
    const HighScoreTable stored = readRecords(reader, before);
    if (before.size() < journalImageSize(facts.size)) {
        (void)reader.readAt(0, static_cast<std::size_t>(journalImageSize(facts.size)), 1);
    }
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
    // The slots as the insertion leaves them, filler and all, kept in the journal with the slots
    // as they stand until the table holds them.
    std::string after = before;
    for (int i = place; i <= kRecordCount - 1; ++i) {
        after.replace(slotOffset(i + 1), HighScoreRecord::kSize, stored[i - 1].bytes());
    }
    after.replace(slotOffset(place), HighScoreRecord::kSize, entry.bytes());
    writeJournaled(folder, file, settled, {pathText(path_.filename()), facts.size, before, after},
                   facts, [&] { writeInsertion(file, place, stored, entry); });
    file.close();
    return InsertOutcome::of(place);
}

void HighScoreFile::writeJournaled(const OpenFolder& folder, const RecordFile& file,
                                   Settled settled, const JournalContent& content,
                                   const FileFacts& facts,
                                   const std::function<void()>& write) const {
    // Beside something at the journal's name that could not be removed, the journal takes a
    // name of this player's own where every access will find it; where none would, the
    // table is written in place.
    std::optional<TableJournal> ownName;
    if (kSharedFolders && settled == Settled::OwnName) {
        ownName = journal_.ownName();
    }
    const bool commonFree = settled == Settled::Clear || settled == Settled::OwnNameLeft;
    const TableJournal* journal = commonFree ? &journal_ : ownName ? &*ownName : nullptr;
    const bool journaled = journal != nullptr &&
                           !journal->write(folder, journalBytes(content), facts, file.descriptor());
    try {
        write();
    } catch (const HighScoreFileError&) {
        if (journaled) {
            journal->discard(folder);  // the table is put back: its change is not to be redone
        }
        throw;
    }
    if (journaled) {
        // The change is in the table and on the disk: a journal that will not go is told, and
        // the next access, finding that the table holds its change, removes it without a write.
        if (const std::error_code error = journal->remove(folder, file.descriptor())) {
            tell(leftoverJournal(path_, journal->path(), error));
        }
    }
}

namespace {

// Writes a whole table over the one stored, slot by slot, where it ends too; should a write
// fail, the stored bytes are put back as far as the file still takes writes.
void writeReplacement(const RecordFile& file, std::string_view bytes, std::string_view before,
                      std::uint64_t sizeBefore) {
    try {
        for (std::size_t at = 0; at < bytes.size(); at += kSlotSize) {
            file.writeAt(at, bytes.substr(at, kSlotSize), static_cast<int>(at / kSlotSize) + 1);
        }
        file.resize(bytes.size());
        file.flush();
    } catch (const HighScoreFileError&) {
        try {
            file.writeAt(0, before, 1);
            file.resize(sizeBefore);
        } catch (const HighScoreFileError&) {
            // the first failure is the one to report
        }
        throw;
    }
}

}  // namespace

std::string HighScoreFile::wholeBytes() const {
    std::string bytes;
    readShared([&](const RecordFile& file, const std::optional<std::string>& view) {
        bytes = view ? *view : file.readUpTo(0, static_cast<std::size_t>(kMostTableSize));
    });
    return bytes;
}

void HighScoreFile::replaceWhole(std::string_view bytes) const {
    if (whyNotAWholeTable(bytes, bytes.size())) {
        throw std::invalid_argument("a table replaced by bytes that are no whole table");
    }
    (void)ensureTable();
    RecordFile file(path_, RecordFile::Access::WriteOnly);
    file.lockExclusive(patience_);
    const OpenFolder folder = journal_.openFolder();
    const Settled settled = settleJournal(folder, file);
    const FileFacts facts = file.facts();
    const std::uint64_t kept = std::min(facts.size, kMostTableSize);
    const std::string before = tableBytesOf(path_, facts).substr(0, static_cast<std::size_t>(kept));
    writeJournaled(
        folder, file, settled,
        {pathText(path_.filename()), facts.size, before, std::string(bytes), bytes.size()}, facts,
        [&] { writeReplacement(file, bytes, before, facts.size); });
    file.close();
}

}  // namespace tavlora::scores
