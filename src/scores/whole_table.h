#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "scores/high_score_record.h"
#include "scores/high_score_table.h"

namespace tavlora::scores {

// The fewest bytes of a whole table: five records, the last slot's filler left out, as the
// table's reads take it (they never read a filler).
inline constexpr std::size_t kWholeTableSize =
    (kRecordCount - 1) * kSlotSize + HighScoreRecord::kSize;
// The most bytes a file taken as a whole table may have: ten times five slots and far more, yet
// small enough to be kept whole in a journal; anything bigger is no table of the game's.
inline constexpr std::uint64_t kMostTableSize = 64 * 1024;

// Why a file of fileSize bytes, whose first bytes (up to kMostTableSize of them) are bytes, is
// not a whole table of the game: too short for five records, too long, or a time in one that
// does not read; in a player's words. Nothing when it is one.
[[nodiscard]] std::optional<std::string> whyNotAWholeTable(std::string_view bytes,
                                                           std::uint64_t fileSize);

}  // namespace tavlora::scores
