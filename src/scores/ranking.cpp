#include "scores/ranking.h"

#include "scores/high_score_file_error.h"
#include "scores/windows1252.h"

namespace tavlora::scores {

timetext::TimeTextCount storedTimeOf(const HighScoreRecord& record, int n,
                                     const std::filesystem::path& table) {
    const timetext::TimeTextCount stored = timetext::formatTimeIntoSeconds(record.score());
    if (stored.ok()) {
        return stored;
    }
    return timetext::TimeTextCount::failed(
        stored.failure(), "The time of record " + std::to_string(n) + " in the high-score file " +
                              pathText(table) +
                              " does not convert: " + windows1252ToUtf8(stored.message()));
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
