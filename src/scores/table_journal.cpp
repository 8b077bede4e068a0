#include "scores/table_journal.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <random>

#include "scores/high_score_file_error.h"
#include "scores/high_score_table.h"
#include "scores/platform_rules.h"
#include "scores/whole_table.h"

namespace tavlora::scores {

namespace {

using Step = HighScoreFileError::Step;

constexpr std::string_view kMagic = "tavlora high-score journal 2\n";
// Far more than any journal of ours: the header lines, two images of a replaced table and the
// hash.
constexpr std::size_t kMostRead = 2 * kMostTableSize + 4096;
// The shortest image: a table as short as its fifth record.
constexpr std::uint64_t kShortestImage = (kRecordCount - 1) * kSlotSize + HighScoreRecord::kSize;
constexpr std::uint64_t kFullImage = kRecordCount * kSlotSize;

// "Could not <what> the high-score journal <path>: <reason>"
[[noreturn]] void fail(const std::filesystem::path& journal, std::error_code reason,
                       const std::string& what) {
    throw HighScoreFileError(Step::Journal, journal, reason,
                             "Could not " + what + " the high-score journal " + pathText(journal) +
                                 ": " + reason.message());
}

bool noRoom(const std::error_code& error) {
    return error == std::errc::no_space_on_device || error == std::errc::file_too_large
#ifdef EDQUOT
           || error.value() == EDQUOT
#endif
        ;
}

// A journal that cannot be made here, where the in-place insertion needs nothing new: no right
// to add a file to the folder, a read-only file system, no room on the disk (a file-size limit is
// as good as a full disk), or something at its name that is not ours to remove.
bool cannotBeMadeHere(const std::error_code& error) {
    return error == std::errc::permission_denied || error == std::errc::operation_not_permitted ||
           error == std::errc::read_only_file_system || error == std::errc::file_exists ||
           noRoom(error);
}

std::string hex64(std::uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

std::string hashLine(std::string_view before) {
    return "fnv1a64 " + hex64(fnv1a64(before)) + "\n";
}

// A count written in decimal digits without leading zeros, within 64 bits.
std::optional<std::uint64_t> countOf(std::string_view digits) {
    if (digits.empty() || digits.size() > 19 || (digits.size() > 1 && digits[0] == '0')) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char digit : digits) {
        if (digit < '0' || digit > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<std::uint64_t>(digit - '0');
    }
    return value;
}

// Cuts the line up to the next newline off text.
std::optional<std::string_view> takeLine(std::string_view& text) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    return line;
}

bool startsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

}  // namespace

std::string journalBytes(const JournalContent& content) {
    std::string bytes(kMagic);
    bytes += "table " + content.tableName + " size " + std::to_string(content.tableSize);
    std::string slots = "slots " + std::to_string(content.before.size());
    if (content.sizeAfter) {
        bytes += " becomes " + std::to_string(*content.sizeAfter);
        slots += " " + std::to_string(content.after.size());
    }
    bytes += "\n" + slots + "\n";
    bytes += content.before;
    bytes += content.after;
    bytes += hashLine(bytes);
    return bytes;
}

namespace {

// "<before> becomes <after>" or "<count>": the count, and the second one when there is one.
struct Counts {
    std::uint64_t first = 0;
    std::optional<std::uint64_t> second;
};
std::optional<Counts> countsOf(std::string_view text, std::string_view between) {
    const std::size_t at = text.find(between);
    const std::optional<std::uint64_t> first = countOf(text.substr(0, at));
    if (!first) {
        return std::nullopt;
    }
    if (at == std::string_view::npos) {
        return Counts{*first, std::nullopt};
    }
    const std::optional<std::uint64_t> second = countOf(text.substr(at + between.size()));
    if (!second) {
        return std::nullopt;
    }
    return Counts{*first, second};
}

// Whether the images' sizes are those of an insertion into a table of that size, or of a
// replacement of it by a whole table of sizeAfter bytes.
bool imagesFit(std::uint64_t tableSize, std::optional<std::uint64_t> sizeAfter, Counts images) {
    if (!sizeAfter) {
        // An image is the five slots, or as much of them as a shorter table holds.
        return !images.second && images.first >= kShortestImage && images.first <= kFullImage &&
               images.first == journalImageSize(tableSize);
    }
    return images.second && images.first == std::min(tableSize, kMostTableSize) &&
           *images.second == *sizeAfter && *sizeAfter >= kWholeTableSize &&
           *sizeAfter <= kMostTableSize;
}

}  // namespace

std::optional<JournalContent> parseJournal(std::string_view bytes) {
    std::string_view rest = bytes;
    if (!startsWith(rest, kMagic)) {
        return std::nullopt;
    }
    rest.remove_prefix(kMagic.size());
    JournalContent content;
    const std::optional<std::string_view> tableLine = takeLine(rest);
    if (!tableLine || !startsWith(*tableLine, "table ")) {
        return std::nullopt;
    }
    const std::size_t sizeAt = tableLine->rfind(" size ");
    if (sizeAt == std::string_view::npos || sizeAt < 6) {
        return std::nullopt;
    }
    content.tableName = std::string(tableLine->substr(6, sizeAt - 6));
    const std::optional<Counts> sizes = countsOf(tableLine->substr(sizeAt + 6), " becomes ");
    const std::optional<std::string_view> slotsLine = takeLine(rest);
    if (!sizes || !slotsLine || !startsWith(*slotsLine, "slots ")) {
        return std::nullopt;
    }
    const std::optional<Counts> images = countsOf(slotsLine->substr(6), " ");
    if (!images || !imagesFit(sizes->first, sizes->second, *images)) {
        return std::nullopt;
    }
    content.tableSize = sizes->first;
    content.sizeAfter = sizes->second;
    const auto before = static_cast<std::size_t>(images->first);
    const auto after = static_cast<std::size_t>(images->second.value_or(images->first));
    if (rest.size() < before + after) {
        return std::nullopt;
    }
    content.before = std::string(rest.substr(0, before));
    content.after = std::string(rest.substr(before, after));
    rest.remove_prefix(before + after);
    const std::size_t hashed = bytes.size() - rest.size();
    if (rest != hashLine(bytes.substr(0, hashed))) {
        return std::nullopt;
    }
    return content;
}

std::uint64_t journalImageSize(std::uint64_t tableSize) {
    return std::min<std::uint64_t>(tableSize, kFullImage);
}

JournalFit fitOf(const JournalContent& journal, std::string_view tableName,
                 std::string_view tableBytes) {
    const bool replacement = journal.sizeAfter.has_value();
    const std::size_t image = std::max(journal.before.size(), journal.after.size());
    if (journal.tableName != tableName ||
        (!replacement &&
         (journal.before.size() != journal.after.size() || tableBytes.size() < image))) {
        return JournalFit::Foreign;
    }
    // A slot of an image ends where the image does: a table that grows or shrinks by a
    // replacement has slots that one of them lacks.
    const auto slotOf = [](std::string_view bytes, std::size_t at) {
        return at < bytes.size() ? bytes.substr(at, kSlotSize) : std::string_view();
    };
    bool finished = !replacement || tableBytes.size() == journal.after.size();
    for (std::size_t at = 0; at < image; at += kSlotSize) {
        const std::string_view slot = slotOf(tableBytes.substr(0, image), at);
        const std::string_view after = slotOf(journal.after, at);
        const std::string_view before = slotOf(journal.before, at);
        // A slot past the new table's end keeps its old bytes until the table is cut there.
        const std::string_view rest = slot.substr(std::min(after.size(), slot.size()));
        const bool isAfter =
            slot.substr(0, after.size()) == after &&
            rest == before.substr(std::min(after.size(), before.size())).substr(0, rest.size());
        const bool isBefore = slot == before;
        if (!isAfter && !isBefore) {
            return JournalFit::Foreign;
        }
        finished = finished && isAfter;
    }
    return finished ? JournalFit::Finished : JournalFit::ToFinish;
}

bool madeByAWriterOf(const FileFacts& journal, const FileFacts& table, std::uint32_t player) {
    if (!journal.regular() || journal.throughLink || journal.links != 1) {
        return false;
    }
    return rightsOfAWriter(journal, table, player);
}

TableJournal::TableJournal(const std::filesystem::path& table) : path_(table) {
    path_ += "-journal";  // appended as a path: a name in no code page survives
}

OpenFolder TableJournal::openFolder() const {
    std::error_code error;
    OpenFolder folder = OpenFolder::open(
        path_.has_parent_path() ? path_.parent_path() : std::filesystem::path("."), error);
    if (error) {
        fail(path_, error, "open the folder of");
    }
    return folder;
}

TableJournal::Beside TableJournal::lookBeside(const OpenFolder& folder) const {
    Beside beside;
    std::error_code error;
    beside.common = folder.has(path_.filename(), error);
    if (error) {
        fail(path_, error, "look for");
    }
    // Where only this player may write, only this player's insertion could have taken another
    // name, and only beside something at the common name. A folder that cannot be looked at is
    // taken as one others may write. The browser's storage is the page's alone.
    if (!kSharedFolders || (!beside.common && !folder.othersMayWrite(error))) {
        return beside;
    }
    const std::string prefix = pathText(path_.filename()) + "-";
    for (const std::filesystem::path& name : folder.namesStartingWith(prefix, beside.listed)) {
        TableJournal journal;
        journal.path_ = path_.parent_path() / name;
        beside.ownNames.push_back(std::move(journal));
    }
    std::sort(
        beside.ownNames.begin(), beside.ownNames.end(),
        [](const TableJournal& one, const TableJournal& other) { return one.path_ < other.path_; });
    return beside;
}

TableJournal TableJournal::ownName() const {
    std::random_device random;
    TableJournal journal;
    journal.path_ = path_;
    journal.path_ += "-" + std::to_string(thisPlayer()) + "-" + hex64(random()).substr(8);
    return journal;
}

std::optional<TableJournal::Found> TableJournal::read() const {
    std::error_code error;
    FileDescriptor file =
        FileDescriptor::open(path_, FileDescriptor::Access::ReadOnly, Links::Refuse, error);
    Found found;
    if (!file.isOpen()) {
        if (error == std::errc::no_such_file_or_directory) {
            return std::nullopt;
        }
        found.unreadable = error;
        if (error == std::errc::too_many_symbolic_link_levels) {
            found.facts.kind = "a symbolic link";
            found.facts.throughLink = true;
        }
        return found;
    }
    found.facts = file.facts(error);
    if (error) {
        found.unreadable = error;
        return found;
    }
    if (found.facts.regular()) {
        found.bytes.resize(kMostRead);
        found.bytes.resize(file.readAt(0, found.bytes.data(), kMostRead, error));
        found.unreadable = error;
    }
    file.close(error);
    if (error && !found.unreadable) {
        found.unreadable = error;
    }
    return found;
}

namespace {

// A step in the making of a journal that failed: why, and what it could not do to the journal.
struct StepFailed {
    std::error_code reason;
    const char* what = "";
};

// The journal just made gets the table's group and permissions: whoever may read the table may
// read its journal, nobody else; whoever may write it may settle the journal.
StepFailed takeTheTablesRights(FileDescriptor& file, const FileFacts& table) {
    std::uint32_t mode = table.mode != 0 ? (table.mode & 0666) : 0644;
    std::error_code error;
    const FileFacts made = file.facts(error);
    if (error) {
        return {error, "look at"};
    }
    if (made.group != table.group) {
        // Only a member of the table's group may give a file that group; a player who writes the
        // table as its owner, or as anyone, needs none.
        file.setGroup(table.group, error);
        if (error && error != std::errc::operation_not_permitted) {
            return {error, "give the table's group to"};
        }
        if (error) {
            // The journal's group is not the table's: it gets no more than everyone else, so
            // that the journal grants nobody what the table does not, and its maker may use it.
            mode = (mode & ~0070U) | ((mode & 0007U) << 3);
        }
    }
    file.setMode(mode, error);
    if (error) {
        return {error, "give the table's permissions to"};
    }
    return {};
}

// The journal's bytes written and put on the disk, its entry in the folder too, and it closed.
StepFailed writeToTheDisk(FileDescriptor& file, std::string_view bytes, const OpenFolder& folder,
                          const FileDescriptor& tableFile) {
    std::error_code error;
    file.write(bytes, error);
    if (error) {
        return {error, "write"};
    }
    file.flush(error);
    if (error) {
        return {error, "put on the disk"};
    }
    folder.flush(&tableFile, error);
    if (error) {
        return {error, "put on the disk the folder entry of"};
    }
    file.close(error);
    if (error) {
        return {error, "close"};
    }
    return {};
}

}  // namespace

std::error_code TableJournal::write(const OpenFolder& folder, std::string_view bytes,
                                    const FileFacts& table, const FileDescriptor& tableFile) const {
    // It is made this player's alone and given the table's group and mode before its first byte,
    // so that nobody opens it in between (the folder's group, or a wide mask, could let others
    // in).
    std::error_code error;
    FileDescriptor file = folder.create(path_.filename(), 0600, error);
    if (!file.isOpen()) {
        if (cannotBeMadeHere(error)) {
            return error;
        }
        fail(path_, error, "make");
    }
    StepFailed failed = takeTheTablesRights(file, table);
    if (!failed.reason) {
        failed = writeToTheDisk(file, bytes, folder, tableFile);
    }
    if (!failed.reason) {
        return {};
    }
    // Gives up on the journal: its reason when for want of room, else the failure.
    std::error_code ignored;
    if (file.isOpen()) {
        file.close(ignored);
    }
    folder.remove(path_.filename(), ignored);
    if (noRoom(failed.reason)) {
        return failed.reason;
    }
    fail(path_, failed.reason, failed.what);
}

std::error_code TableJournal::remove(const OpenFolder& folder,
                                     const FileDescriptor& tableFile) const {
    std::error_code error;
    folder.remove(path_.filename(), error);
    if (!error) {
        folder.flush(&tableFile, error);
    }
    return error;
}

void TableJournal::discard(const OpenFolder& folder) const noexcept {
    std::error_code ignored;
    folder.remove(path_.filename(), ignored);
}

void TableJournal::discard() const noexcept {
    std::error_code ignored;
    removeFile(path_, ignored);
}

std::uint64_t fnv1a64(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char byte : bytes) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

}  // namespace tavlora::scores
