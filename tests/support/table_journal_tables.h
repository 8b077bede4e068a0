#pragma once

#include <string>
#include <vector>

#include "scores/high_score_record.h"
#include "scores/high_score_table.h"
#include "timetext/time_text.h"

namespace tavlora::testing {

// Holder n of the journal tests' table, of 10 n seconds.
inline scores::HighScoreRecord holder(int n) {
    return {"holder " + std::to_string(n), timetext::formatSecondsIntoTime(10 * n)};
}

// Five holders of 10 to 50 seconds, each slot's filler of its own bytes.
inline std::string oldTable() {
    std::string bytes;
    for (int n = 1; n <= scores::kRecordCount; ++n) {
        bytes += holder(n).bytes() + std::string(45, static_cast<char>('a' + n));
    }
    return bytes;
}

// The table after entry went in at place, worked out here slot by slot: the records from place
// on one slot down, the fifth gone, every filler where it was.
inline std::string tableAfter(const std::string& table, int place,
                              const scores::HighScoreRecord& entry) {
    constexpr std::size_t kSlot = scores::kSlotSize;
    std::string after = table;
    for (int n = scores::kRecordCount; n > place; --n) {
        after.replace((n - 1) * kSlot, 45, table.substr((n - 2) * kSlot, 45));
    }
    after.replace((place - 1) * kSlot, 45, entry.bytes());
    return after;
}

// What an insertion at place cut off after its first `done` in-place writes (records place + 1
// to 5, then place) leaves in the table.
inline std::string cutOff(const std::string& table, int place, const scores::HighScoreRecord& entry,
                          int done) {
    const std::string after = tableAfter(table, place, entry);
    std::string left = table;
    std::vector<int> order;
    for (int n = place + 1; n <= scores::kRecordCount; ++n) {
        order.push_back(n);
    }
    order.push_back(place);
    for (int i = 0; i < done; ++i) {
        const std::size_t at = static_cast<std::size_t>(order[i] - 1) * scores::kSlotSize;
        left.replace(at, 45, after.substr(at, 45));
    }
    return left;
}

}  // namespace tavlora::testing
