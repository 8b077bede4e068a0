#include "scores/ranking.h"

#include "timetext/time_text.h"

namespace tavlora::scores {

Ranking rankNewTime(std::int32_t gametime, const HighScoreTable& table) {
    for (int i = kRecordCount; i >= 1; --i) {
        const timetext::TimeTextCount stored =
            timetext::formatTimeIntoSeconds(table[i - 1].score());
        if (!stored.ok()) {
            return Ranking{
                0, false,
                "The time of record " + std::to_string(i) + " does not convert: " + stored.message,
                i, stored.message};
        }
        if (!beatsStoredTime(gametime, stored.seconds)) {
            return Ranking{i + 1, true, {}, 0, {}};
        }
    }
    return Ranking{1, true, {}, 0, {}};
}

}  // namespace tavlora::scores
