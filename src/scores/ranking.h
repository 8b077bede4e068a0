#pragma once

#include <cstdint>
#include <string>

#include "scores/high_score_table.h"

namespace tavlora::scores {

// Where a new time goes in the table: directly below the lowest-placed entry whose time is less
// than or equal to it (a tie keeps the earlier holder above), at the top when every stored time
// is greater. place is 6 when the time does not beat record 5.
struct Ranking {
    int place = 0;
    bool ok = true;
    std::string message;  // when a stored time does not convert: which record and its text
    int badRecord = 0;    // that record
    std::string reason;   // and why its text is no time
};

Ranking rankNewTime(std::int32_t gametime, const HighScoreTable& table);

// A finished game's time earns a place only when it is less than the time of record 5 (a tie
// keeps the earlier holder).
[[nodiscard]] constexpr bool beatsStoredTime(std::int32_t gametime, std::int32_t stored) {
    return gametime < stored;
}

}  // namespace tavlora::scores
