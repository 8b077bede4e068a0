#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "scores/high_score_table.h"
#include "timetext/outcome.h"
#include "timetext/time_text.h"

namespace tavlora::scores {

// The seconds of record n's stored time, or why its text is no time, in the player's words: "The
// high-score table <table> is damaged: the time in place n, "<time>", is not a time the game can
// read. Nothing was written to it.", then kDetails and the conversion's own account, the stored
// bytes made UTF-8.
timetext::TimeTextCount storedTimeOf(const HighScoreRecord& record, int n,
                                     const std::filesystem::path& table);

// Where a new time goes in the table: directly below the lowest-placed entry whose time is less
// than or equal to it (a tie keeps the earlier holder above), at the top when every stored time
// is greater. The place is 6 when the time does not beat record 5. Fails, as storedTimeOf does,
// at the first stored time met that does not convert.
using Ranking = Outcome<int, timetext::TimeTextFailure>;
Ranking rankNewTime(std::int32_t gametime, const HighScoreTable& table,
                    const std::filesystem::path& tablePath);

// A finished game's time earns a place only when it is less than the time of record 5 (a tie
// keeps the earlier holder).
[[nodiscard]] constexpr bool beatsStoredTime(std::int32_t gametime, std::int32_t stored) {
    return gametime < stored;
}

}  // namespace tavlora::scores
