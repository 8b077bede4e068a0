#pragma once

// What only a test does to a table file: write an insertion at a place it chooses, from a copy
// it chooses, without the ranking's lock, to see which bytes an insertion writes and which it
// leaves.

#include "scores/high_score_file.h"
#include "scores/high_score_record.h"
#include "scores/high_score_table.h"

namespace tavlora::scores {

struct HighScoreFileSeam {
    static void insertAt(const HighScoreFile& file, int place, const HighScoreTable& copy,
                         const HighScoreRecord& entry) {
        file.insertAt(place, copy, entry);
    }
};

}  // namespace tavlora::scores
