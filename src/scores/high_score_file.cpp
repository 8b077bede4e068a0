#include "scores/high_score_file.h"

#include <stdexcept>
#include <string>

#include "scores/record_file.h"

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
    : path_(highScorePath(programFolder)) {}

HighScoreRecord HighScoreFile::readRecord(int n) const {
    checkRecordNumber(n, "record");
    RecordFile file(path_, RecordFile::Access::ReadOnly);
    HighScoreRecord record = readSlot(file, n);
    file.close();
    return record;
}

HighScoreTable HighScoreFile::readAll() const {
    RecordFile file(path_, RecordFile::Access::ReadOnly);
    HighScoreTable table;
    for (int i = 1; i <= kRecordCount; ++i) {
        table[i - 1] = readSlot(file, i);
    }
    file.close();
    return table;
}

void HighScoreFile::insertAt(int place, const HighScoreTable& copy,
                             const HighScoreRecord& entry) const {
    checkRecordNumber(place, "place");
    RecordFile file(path_, RecordFile::Access::WriteOnly);
    // The entries that move down come from the copy, not from the file, so the order of the
    // writes cannot lose one. The former fifth entry drops out.
    for (int i = place; i <= kRecordCount - 1; ++i) {
        file.writeAt(slotOffset(i + 1), copy[i - 1].bytes(), i + 1);
    }
    file.writeAt(slotOffset(place), entry.bytes(), place);
    file.close();
}

}  // namespace tavlora::scores
