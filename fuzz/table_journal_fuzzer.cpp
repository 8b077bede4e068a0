// A table of any bytes with a journal beside it, whole, cut, flipped or of any bytes, met by every
// kind of access the game makes: nothing but a HighScoreFileError ever leaves the scores library,
// the table ends as it was or as the journal's after image (an insertion's own change on top,
// ranked against what the table held then), no byte after the slots moves, and no journal stays
// unless the access said so.
//
// An input is a header, the table's bytes, the edits that make the journal's after image from
// its before image, the flips, and the rest (the journal itself, for one of raw bytes):
//
//   0-1  the table's size, little-endian, modulo 701
//   2    the journal: 0 whole, 1 cut, 2 bits flipped, 3 raw bytes (low two bits); bit 2: the table
//        as an insertion cut off leaves it, slot n holding the after image where bit n - 1 of
//        byte 3 is set; bit 3: the after image is first that of a real insertion, at place
//        (byte 3's top three bits modulo 5) + 1, of an entry of the time inserted; bit 4: the
//        table moved on since its journal was made, the flips made in it instead of the journal
//   3    those slots and that place
//   4-5  the time inserted, in seconds, little-endian
//   6    how many edits (modulo 17), 3 bytes each: where (little-endian, modulo the image), what
//   7    how many flips (modulo 9), 3 bytes each: where (little-endian, modulo the journal or
//        the table), which bit
//   8-9  where a cut journal ends, little-endian, modulo its length

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "scores/default_table.h"
#include "scores/high_score_file.h"
#include "scores/ranking.h"
#include "scores/table_journal.h"
#include "scores/whole_table.h"
#include "timetext/time_text.h"

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace tavlora::scores;

constexpr std::size_t kMostTable = 700;
constexpr std::size_t kShortestReadable = (kRecordCount - 1) * kSlotSize + HighScoreRecord::kSize;

[[noreturn]] void crash(const std::string& why) {
    std::fprintf(stderr, "table journal fuzzer: %s\n", why.c_str());
    std::abort();
}

// A program folder of the fuzzer's own, on a RAM disk where there is one (the insertions flush
// every write to the disk), removed when it ends.
struct FuzzFolder {
    FuzzFolder()
        : path((fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
               ("tavlora-journal-fuzz-" + std::to_string(::getpid()))) {
        std::error_code ignored;
        fs::remove_all(path, ignored);
        fs::create_directories(path / "highscores");
    }
    ~FuzzFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

const fs::path& programFolder() {
    static const FuzzFolder folder;
    return folder.path;
}

std::string readAllBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAllBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        crash("could not write " + path.string());
    }
}

// Takes the input from the front; past its end, zeros and nothing.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size)
        : bytes_(reinterpret_cast<const char*>(data), size) {}
    std::uint8_t byte() {
        return at_ < bytes_.size() ? static_cast<std::uint8_t>(bytes_[at_++]) : 0;
    }
    std::uint16_t word() {
        const std::uint16_t low = byte();
        return static_cast<std::uint16_t>(low | (byte() << 8));
    }
    std::string take(std::size_t size) {
        const std::string taken(bytes_.substr(at_, size));
        at_ += taken.size();
        return taken;
    }
    std::string rest() { return take(bytes_.size()); }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

enum class JournalKind { Whole, Cut, Flipped, Raw };

// One input's table and journal.
struct Case {
    std::string table;    // as stored before the access
    std::string journal;  // as stored beside it
    // Whether the journal is the real one of this table's insertion, untouched, and one that
    // can be (a table too short for five records has none), or made from it and damaged.
    bool whole = false;
    // Whether every slot of the table holds the journal's before or after bytes.
    bool fits = false;
    bool damaged = false;
    std::int32_t gametime = 0;
    // The tables an access may leave: the table as it was, and as the journal's after image
    // leaves it.
    std::vector<std::string> settled;
};

HighScoreTable recordsOf(const std::string& table) {
    HighScoreTable records;
    for (int n = 1; n <= kRecordCount; ++n) {
        records[n - 1] = HighScoreRecord::fromBytes(
            std::string_view(table).substr((n - 1) * kSlotSize, HighScoreRecord::kSize));
    }
    return records;
}

// The table after entry went in at place: the records from place on one slot down, the fifth
// gone, every filler and every byte after the slots where it was.
std::string insertedInto(const std::string& table, int place, const HighScoreRecord& entry) {
    std::string after = table;
    for (int n = kRecordCount; n > place; --n) {
        after.replace((n - 1) * kSlotSize, HighScoreRecord::kSize,
                      table.substr((n - 2) * kSlotSize, HighScoreRecord::kSize));
    }
    after.replace((place - 1) * kSlotSize, HighScoreRecord::kSize, entry.bytes());
    return after;
}

// Slot by slot, worked out here: the check an access makes before it applies a journal.
bool holdsBeforeOrAfter(const std::string& table, const std::string& before,
                        const std::string& after) {
    if (table.size() < before.size()) {
        return false;
    }
    for (std::size_t at = 0; at < before.size(); at += kSlotSize) {
        const std::string slot = table.substr(at, std::min(kSlotSize, before.size() - at));
        if (slot != before.substr(at, kSlotSize) && slot != after.substr(at, kSlotSize)) {
            return false;
        }
    }
    return true;
}

// The entry of a game of that time.
HighScoreRecord timedEntry(std::int32_t gametime) {
    return {"fuzz", tavlora::timetext::formatSecondsIntoTime(gametime)};
}

// The real format, read back as it was written, and only for a table of five records (an image
// of that many bytes): whether it parses.
bool readsBackAsWritten(const std::string& real, const JournalContent& content, std::size_t image) {
    const std::optional<JournalContent> parsed = parseJournal(real);
    if (parsed.has_value() != (image >= kShortestReadable)) {
        crash("a journal of a table of " + std::to_string(content.tableSize) + " bytes " +
              (parsed ? "parses" : "does not parse"));
    }
    if (parsed &&
        (parsed->tableName != content.tableName || parsed->tableSize != content.tableSize ||
         parsed->before != content.before || parsed->after != content.after)) {
        crash("a journal does not read back as it was written");
    }
    return parsed.has_value();
}

// The table as an insertion cut off leaves it: the slots of the image whose bits afterSlots sets
// hold the after bytes.
std::string cutOff(std::string table, const std::string& after, std::size_t image,
                   std::uint8_t afterSlots) {
    for (std::size_t at = 0, slot = 0; at < image; at += kSlotSize, ++slot) {
        if ((afterSlots >> slot) & 1) {
            table.replace(at, std::min(kSlotSize, image - at), after.substr(at, kSlotSize));
        }
    }
    return table;
}

// The tables an access may leave: the table as it is, and as whatever journal stands there
// leaves it with its after image (for raw bytes too, when they happen to make one).
std::vector<std::string> settledTables(const std::string& table, const std::string& journal) {
    std::vector<std::string> settled{table};
    if (const std::optional<JournalContent> stored = parseJournal(journal);
        stored && stored->sizeAfter) {
        settled.push_back(stored->after);  // a replacement's: the whole table it leaves
    } else if (stored && stored->after.size() <= table.size()) {
        std::string afterTable = table;
        afterTable.replace(0, stored->after.size(), stored->after);
        settled.push_back(afterTable);
    }
    return settled;
}

// after with edits bytes set, each at a place and to a value the input gives.
std::string edited(std::string after, int edits, Input& input) {
    for (int i = 0; i < edits; ++i) {
        const std::uint16_t at = input.word();
        const char value = static_cast<char>(input.byte());
        if (!after.empty()) {
            after[at % after.size()] = value;
        }
    }
    return after;
}

// Bits to flip: where, and which bit of the byte there.
using Flips = std::vector<std::pair<std::uint16_t, std::uint8_t>>;

Flips readFlips(int flips, Input& input) {
    Flips flipsAt;
    for (int i = 0; i < flips; ++i) {
        const std::uint16_t at = input.word();
        flipsAt.emplace_back(at, static_cast<std::uint8_t>(1U << (input.byte() % 8)));
    }
    return flipsAt;
}

void flip(std::string& bytes, const Flips& flipsAt) {
    if (bytes.empty()) {
        return;
    }
    for (const auto& [at, bit] : flipsAt) {
        bytes[at % bytes.size()] ^= static_cast<char>(bit);
    }
}

// The journal beside the table, of its kind: the real one, cut short, to be flipped, or the rest
// of the input as it is.
std::string storedJournal(JournalKind kind, const std::string& real, std::uint16_t cutAt,
                          Input& input) {
    switch (kind) {
        case JournalKind::Whole:
        case JournalKind::Flipped:
            return real;
        case JournalKind::Cut:
            return real.substr(0, cutAt % real.size());
        case JournalKind::Raw:
            return input.rest();
    }
    return real;
}

Case caseOf(const std::uint8_t* data, std::size_t size) {
    Input input(data, size);
    const std::size_t tableSize = input.word() % (kMostTable + 1);
    const std::uint8_t kindByte = input.byte();
    const auto kind = static_cast<JournalKind>(kindByte & 3);
    const bool cutOffTable = (kindByte & 4) != 0;
    const bool anInsertion = (kindByte & 8) != 0;
    const bool movedOn = (kindByte & 16) != 0;
    const std::uint8_t afterSlots = input.byte();
    const int place = (afterSlots >> 5) % kRecordCount + 1;
    Case c;
    c.gametime = input.word();
    const int edits = input.byte() % 17;
    const int flips = input.byte() % 9;
    const std::uint16_t cutAt = input.word();

    const std::string table = input.take(tableSize);
    const std::size_t image = static_cast<std::size_t>(journalImageSize(table.size()));
    const std::string before = table.substr(0, image);
    std::string after = before;
    if (anInsertion && image >= kShortestReadable) {
        after = insertedInto(before, place, timedEntry(c.gametime));
    }
    after = edited(std::move(after), edits, input);
    const JournalContent content{"highscores.dat", table.size(), before, after};
    const std::string real = journalBytes(content);
    const bool parsed = readsBackAsWritten(real, content, image);

    c.table = cutOffTable ? cutOff(table, after, image, afterSlots) : table;

    const Flips flipsAt = readFlips(flips, input);
    c.journal = storedJournal(kind, real, cutAt, input);
    if (kind == JournalKind::Flipped || movedOn) {
        flip(movedOn ? c.table : c.journal, flipsAt);
    }
    c.whole = c.journal == real && parsed;
    c.fits = c.whole && holdsBeforeOrAfter(c.table, before, after);
    c.damaged = kind != JournalKind::Raw && c.journal != real;
    c.settled = settledTables(c.table, c.journal);
    return c;
}

// What one access came to.
struct Result {
    std::string table;
    std::optional<std::string> journal;  // nothing when none is left
    bool failed = false;                 // a HighScoreFileError
    std::vector<std::string> notices;
};

bool isOneOf(const std::string& table, const std::vector<std::string>& tables) {
    for (const std::string& candidate : tables) {
        if (table == candidate) {
            return true;
        }
    }
    return false;
}

// The settled tables an access may have started from: the after image alone for a whole journal
// whose slots the table holds (it must be applied), the table as it was alone for a damaged one
// or one of a table that moved on (it must not be).
std::vector<std::string> startsOf(const Case& c) {
    if (c.fits) {
        return {c.settled.back()};
    }
    if (c.whole || c.damaged) {
        return {c.settled.front()};
    }
    return c.settled;
}

struct Access {
    const char* name;
    // Runs the access and checks what it gives back; false when it gave nothing to check.
    std::function<void(const HighScoreFile&, const Case&, Result&)> run;
};

// What a read gave must be what the table holds now; or, where a notice says the journal stays,
// what the journal leaves.
void checkRead(const std::function<bool(const HighScoreTable&)>& gave, const Case& c,
               const Result& r, const char* name) {
    bool asStored = r.table.size() >= kShortestReadable && gave(recordsOf(r.table));
    for (const std::string& start : startsOf(c)) {
        asStored = asStored || (!r.notices.empty() && start.size() >= kShortestReadable &&
                                gave(recordsOf(start)));
    }
    if (!asStored) {
        crash(std::string(name) + " gave records the table does not hold");
    }
}

// insertRanked ranks against one of the tables the journal may have left, and writes there.
void checkInsertRanked(const HighScoreFile& f, const Case& c, Result& r) {
    const HighScoreRecord timed = timedEntry(c.gametime);
    const InsertOutcome outcome = f.insertRanked(c.gametime, timed);
    r.table = readAllBytes(f.path());
    for (const std::string& start : startsOf(c)) {
        if (start.size() < kShortestReadable) {
            continue;
        }
        const Ranking ranking = rankNewTime(c.gametime, recordsOf(start), f.path());
        const bool fits =
            !ranking.ok() ? outcome.failure() == InsertFailure::StoredTimeBad && r.table == start
            : ranking.value() > kRecordCount
                ? outcome.failure() == InsertFailure::NoLongerQualifies && r.table == start
                : outcome.failure() == InsertFailure::None && outcome.value() == ranking.value() &&
                      r.table == insertedInto(start, ranking.value(), timed);
        if (fits) {
            return;
        }
    }
    crash("insertRanked gave place " + std::to_string(outcome.value()) + " (failure " +
          std::to_string(static_cast<int>(outcome.failure())) +
          "), which no table the journal may leave ranks it at");
}

// wholeTableAsSettled gives five records, the last slot's filler or not, of one of the tables
// the journal may have left.
void checkWholeTableAsSettled(const HighScoreFile& f, const Case& c, Result& r) {
    const std::optional<std::string> whole = f.wholeTableAsSettled();
    r.table = readAllBytes(f.path());
    constexpr std::size_t kSlots = kRecordCount * kSlotSize;
    // Five records, the last slot's filler or not, are a whole table.
    if (whole.has_value() != (c.table.size() >= kWholeTableSize)) {
        crash("wholeTableAsSettled gave " + std::string(whole ? "a" : "no") +
              " table of a table of " + std::to_string(c.table.size()) + " bytes");
    }
    if (!whole) {
        return;
    }
    for (const std::string& start : startsOf(c)) {
        if (*whole == start.substr(0, kSlots)) {
            return;
        }
    }
    crash("wholeTableAsSettled gave slots that neither the table nor its journal hold");
}

const std::vector<Access>& accesses() {
    static const std::vector<Access> all{
        {"readAll",
         [](const HighScoreFile& f, const Case& c, Result& r) {
             const HighScoreTable read = f.readAll();
             r.table = readAllBytes(f.path());
             checkRead([&](const HighScoreTable& held) { return read == held; }, c, r, "readAll");
         }},
        {"readRecord(5)",
         [](const HighScoreFile& f, const Case& c, Result& r) {
             const HighScoreRecord read = f.readRecord(5);
             r.table = readAllBytes(f.path());
             checkRead([&](const HighScoreTable& held) { return read == held[4]; }, c, r,
                       "readRecord(5)");
         }},
        {"checkWritable",
         [](const HighScoreFile& f, const Case&, Result& r) {
             f.checkWritable();
             r.table = readAllBytes(f.path());
         }},
        {"insertRanked", checkInsertRanked},
        {"ensureTable",
         [](const HighScoreFile& f, const Case& c, Result& r) {
             const bool made = f.ensureTable();
             r.table = readAllBytes(f.path());
             if (made != c.table.empty()) {
                 crash(
                     "ensureTable made a table anew where there was one, or none where it was "
                     "empty");
             }
             if (made && r.table != defaultTableBytes()) {
                 crash("ensureTable made an empty table anew of other bytes than the shipped");
             }
         }},
        {"wholeTableAsSettled", checkWholeTableAsSettled},
    };
    return all;
}

// The accesses that never write, and so leave a journal as it is: a table made anew only when
// it is empty, and the table's own copy.
bool neverSettles(const std::string& access, const Case& c) {
    return access == "wholeTableAsSettled" || (access == "ensureTable" && !c.table.empty());
}

void check(const Access& access, const Case& c, const Result& r) {
    const std::string name = access.name;
    if (neverSettles(name, c)) {
        if (r.table != c.table || r.journal != c.journal) {
            crash(name + " changed the table or its journal");
        }
        return;
    }
    if (name == "ensureTable" && !r.failed) {
        if (r.journal) {
            crash("ensureTable left a journal beside the table it made anew");
        }
        return;  // the table is checked by the access itself
    }
    if (r.table.size() != c.table.size()) {
        crash(name + " changed the table's size from " + std::to_string(c.table.size()) + " to " +
              std::to_string(r.table.size()));
    }
    if (name != "insertRanked" || r.failed) {
        const std::vector<std::string> ends = r.failed ? c.settled : startsOf(c);
        if (!isOneOf(r.table, ends)) {
            crash(name + " left the table neither as it was nor as the journal leaves it" +
                  (r.failed ? " (after an error)" : ""));
        }
    }
    if (r.journal && !r.failed && r.notices.empty()) {
        crash(name + " left a journal behind and said nothing");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Case c = caseOf(data, size);
    HighScoreFile file(programFolder());
    file.setLockPatience({std::chrono::milliseconds(0), {}});
    const TableJournal journal(file.path());
    for (const Access& access : accesses()) {
        writeAllBytes(file.path(), c.table);
        writeAllBytes(journal.path(), c.journal);
        Result result;
        file.setNotices([&](const std::string& notice) { result.notices.push_back(notice); });
        try {
            access.run(file, c, result);
        } catch (const HighScoreFileError&) {
            result.failed = true;  // reported to the player, never a crash
            result.table = readAllBytes(file.path());
        } catch (const std::exception& error) {
            crash(std::string(access.name) +
                  " threw something other than a HighScoreFileError: " + error.what());
        } catch (...) {
            crash(std::string(access.name) + " threw something other than an exception");
        }
        std::error_code error;
        if (fs::exists(fs::symlink_status(journal.path(), error))) {
            result.journal = readAllBytes(journal.path());
        }
        check(access, c, result);
        fs::remove(journal.path(), error);
    }
    return 0;
}
