#include "scores/table_location.h"

#include <optional>
#include <system_error>

#include "scores/default_table.h"
#include "scores/file_io.h"
#include "scores/high_score_file.h"
#include "scores/high_score_file_error.h"
#include "scores/platform_rules.h"
#include "scores/ranking.h"
#include "scores/record_file.h"
#include "scores/windows1252.h"

namespace tavlora::scores {

namespace {

namespace fs = std::filesystem;

// The table in folder that a player's own table may be made from: its first five records as
// its journal, if any, leaves them, when they are a whole table whose five times the game can
// read; else nothing, and why when a table is there that will not do.
struct SourceTable {
    std::optional<std::string> bytes;
    std::string refused;
};

SourceTable sourceTableIn(const fs::path& folder) {
    const HighScoreFile file(folder, {});
    std::optional<std::string> bytes = file.wholeTableAsSettled();
    if (!bytes) {
        try {
            const RecordFile table(file.path(), RecordFile::Access::ReadOnly);
            if (table.secondNameInSharedFolder()) {
                return {std::nullopt,
                        "it is a file of more than one name in a folder that other "
                        "players may write, and the game copies no such file"};
            }
        } catch (const HighScoreFileError&) {
            // no table to be had there: nothing to tell
        }
        return {};
    }
    for (int place = 1; place <= kRecordCount; ++place) {
        const HighScoreRecord record = HighScoreRecord::fromBytes(
            bytes->substr(static_cast<std::size_t>(place - 1) * kSlotSize, HighScoreRecord::kSize));
        if (!storedTimeOf(record, place, file.path()).ok()) {
            const std::string& score = record.score();
            return {std::nullopt,
                    "the time in place " + std::to_string(place) + ", \"" +
                        windows1252ToUtf8(score.substr(0, score.find_last_not_of(' ') + 1)) +
                        "\", is not a time the game can read"};
        }
    }
    return {std::move(bytes), {}};
}

}  // namespace

TableLocation tableBesideProgram(const fs::path& programFolder) {
    return {programFolder, std::string(defaultTableBytes()), false, {}};
}

TableLocation chooseTableLocation(const fs::path& programFolder, const fs::path& dataFolder,
                                  const fs::path& playerFolder) {
    return tableForThisPlayer(programFolder, dataFolder, [&] { return playerFolder; });
}

TableLocation tableForThisPlayer(const fs::path& programFolder, const fs::path& dataFolder,
                                 const std::function<fs::path()>& playerFolder) {
    const fs::path besideProgram = highScorePath(programFolder);
    std::error_code error;
    const bool fileThere = fs::exists(fs::symlink_status(besideProgram, error));
    const fs::path link = refusedLink(besideProgram, fileThere);
    const fs::path decides = fileThere ? besideProgram : besideProgram.parent_path();
    if (link.empty() && (fileThere || fs::is_directory(decides, error)) &&
        writableByThisPlayer(decides)) {
        return tableBesideProgram(programFolder);
    }
    const fs::path ownFolder = playerFolder();
    const fs::path own = highScorePath(ownFolder);
    std::string notice;
    if (!link.empty()) {
        notice = "The high-score table " + pathText(besideProgram) +
                 linkRefusedText(besideProgram, link) + ": your times are kept in " +
                 pathText(own) + " instead.";
    }
    // Each table the player's own may be made from, best first; one passed over for what it holds
    // is told once, when the player's own table is still to be made from the next.
    std::optional<std::string> source;
    std::string passedOver;
    for (const fs::path& folder : {programFolder, dataFolder}) {
        if (folder == programFolder && !link.empty()) {
            continue;
        }
        SourceTable found = sourceTableIn(folder);
        if (found.bytes) {
            source = std::move(found.bytes);
            break;
        }
        if (passedOver.empty() && !found.refused.empty()) {
            passedOver = "The high-score table " + pathText(highScorePath(folder)) +
                         " is not copied into your own table " + pathText(own) + ": " +
                         found.refused + ". ";
        }
    }
    if (!passedOver.empty() && !somethingAt(own, error) && !error) {
        notice += (notice.empty() ? "" : " ") + passedOver +
                  (source ? "Yours is made from the next table at hand."
                          : "Yours is made from the table the game comes with.");
    }
    return {ownFolder, source ? *source : std::string(defaultTableBytes()), true,
            std::move(notice)};
}

}  // namespace tavlora::scores
