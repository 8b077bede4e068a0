#pragma once

#include <array>
#include <cstddef>

#include "scores/high_score_record.h"

namespace tavlora::scores {

constexpr int kRecordCount = 5;
// Each record sits in a 90-byte slot: the 45-byte record, then 45 bytes of filler that readers
// ignore and writers leave alone.
constexpr std::size_t kSlotSize = 90;

// Records 1 to 5, best time first; element 0 is record 1.
using HighScoreTable = std::array<HighScoreRecord, kRecordCount>;

}  // namespace tavlora::scores
