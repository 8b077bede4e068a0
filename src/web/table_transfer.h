#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "scores/high_score_file.h"
#include "scores/record_file.h"

// The table to a file and back, byte for byte the desktop game's highscores.dat, so that a
// player takes their times from one game to the other.
namespace tavlora::web {

// Every byte of the table as stored, a journal left by an insertion that was cut off settled
// first. Throws HighScoreFileError.
[[nodiscard]] std::string storedTableBytes(const scores::HighScoreFile& file,
                                           const scores::LockPatience& patience);

// Why bytes are not a table the game can use (too short for five records, a time in one that
// does not read), in the player's words; nothing when they are one.
[[nodiscard]] std::optional<std::string> whyNotATable(std::string_view bytes);

// The stored table replaced by bytes, a table, under the table's lock and on the disk when it
// returns. Throws HighScoreFileError.
void replaceTable(const scores::HighScoreFile& file, std::string_view bytes,
                  const scores::LockPatience& patience);

}  // namespace tavlora::web
