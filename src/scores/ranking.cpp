#include "scores/ranking.h"

#include "scores/high_score_file_error.h"
#include "scores/windows1252.h"

namespace tavlora::scores {

namespace {

// "The high-score table <table> is damaged: the time in place 3, "600000 hrs", is not a time the
// game can read. Nothing was written to it. <what the player can do>"
std::string damagedTime(std::string_view table, int place, std::string_view time) {
    std::string text = "The high-score table ";
    text.append(table).append(" is damaged: the time in place ").append(std::to_string(place));
    text.append(", \"").append(time).append("\", is not a time the game can read.");
    return text.append(
        " Nothing was written to it. To record times in it again, put that time "
        "right, or remove the file and the game makes a fresh table.");
}

}  // namespace

timetext::TimeTextCount storedTimeOf(const HighScoreRecord& record, int n,
                                     const std::filesystem::path& table) {
    const timetext::TimeTextCount stored = timetext::formatTimeIntoSeconds(record.score());
    if (stored.ok()) {
        return stored;
    }
    // The player reads the time as the table window shows it, without the field's filling; the
    // conversion's own account of what it met follows as the details.
    const std::string& score = record.score();
    const std::string time = score.substr(0, score.find_last_not_of(' ') + 1);
    std::string message = damagedTime(pathText(table), n, windows1252ToUtf8(time));
    message.append(kDetails).append(windows1252ToUtf8(stored.message()));
    return timetext::TimeTextCount::failed(stored.failure(), message);
}

Ranking rankNewTime(std::int32_t gametime, const HighScoreTable& table,
                    const std::filesystem::path& tablePath) {
    for (int i = kRecordCount; i >= 1; --i) {
        const timetext::TimeTextCount stored = storedTimeOf(table[i - 1], i, tablePath);
        if (!stored.ok()) {
            return Ranking::failed(stored.failure(), stored.message());
        }
        if (!beatsStoredTime(gametime, stored.value())) {
            return Ranking::of(i + 1);
        }
    }
    return Ranking::of(1);
}

}  // namespace tavlora::scores
