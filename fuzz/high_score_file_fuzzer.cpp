// Any bytes as the table file: read, shown and ranked without a crash, and an insertion into
// it never changes a byte it should not.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "scores/high_score_file.h"
#include "scores/ranking.h"
#include "scores/windows1252.h"

namespace {

// A program folder of the fuzzer's own, removed when it ends.
struct FuzzFolder {
    FuzzFolder()
        : path(std::filesystem::temp_directory_path() /
               ("tavlora-fuzz-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path / "highscores");
    }
    ~FuzzFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

const std::filesystem::path& programFolder() {
    static const FuzzFolder folder;
    return folder.path;
}

std::string readAllBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tavlora::scores;
    const HighScoreFile file(programFolder());
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(file.path(), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    try {
        const bool made = file.ensureTable();
        if (made != bytes.empty()) {
            std::abort();  // only an empty table is made anew
        }
        const HighScoreRecord fifth = file.readRecord(5);
        const HighScoreTable table = file.readAll();
        if (!(table[4] == fifth)) {
            std::abort();
        }
        for (const HighScoreRecord& record : table) {
            if (utf8ToWindows1252(record.nameAsUtf8()) != record.name()) {
                std::abort();  // every byte shows as a character and converts back
            }
        }
        (void)rankNewTime(30, table, file.path());
        const std::string before = readAllBytes(file.path());
        const InsertOutcome outcome = file.insertRanked(30, HighScoreRecord("fuzz", "30 sec"));
        const std::string after = readAllBytes(file.path());
        if (after.size() != before.size()) {
            std::abort();  // never truncated, never grown
        }
        const int firstWritten =
            outcome.failure() == InsertFailure::None ? outcome.value() : kRecordCount + 1;
        for (std::size_t i = 0; i < before.size(); ++i) {
            const int slot = static_cast<int>(i / kSlotSize) + 1;
            const bool inRecord = i % kSlotSize < HighScoreRecord::kSize;
            if (before[i] != after[i] && !(inRecord && slot >= firstWritten && slot <= 5)) {
                std::abort();  // a byte outside the records the insertion writes changed
            }
        }
    } catch (const HighScoreFileError&) {
        // a table too short to read: reported, never a crash
    }
    return 0;
}
