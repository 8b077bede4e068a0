/*
 * Judges whether a file's bytes can serve as a whole table, checking its size first and then each
 * record's time in order of place, and words the first reason against it as a message.
 */
#include "scores/whole_table.h"

#include "scores/windows1252.h"
#include "timetext/time_text.h"

namespace tavlora::scores {

namespace {

// The time in place (1 to 5) when it does not read: as stored, its trailing blanks cut.
std::optional<std::string> unreadableTime(std::string_view bytes, int place) {
    const HighScoreRecord record = HighScoreRecord::fromBytes(
        bytes.substr(static_cast<std::size_t>(place - 1) * kSlotSize, HighScoreRecord::kSize));
    const std::string& score = record.score();
    if (timetext::formatTimeIntoSeconds(score).ok()) {
        return std::nullopt;
    }
    // For a score of blanks alone, npos + 1 wraps to 0 and the text comes out empty.
    return windows1252ToUtf8(score.substr(0, score.find_last_not_of(' ') + 1));
}

}  // namespace

std::optional<std::string> whyNotAWholeTable(std::string_view bytes, std::uint64_t fileSize) {
    if (fileSize > kMostTableSize) {
        return "it holds " + std::to_string(fileSize) + " bytes, more than the " +
               std::to_string(kMostTableSize) + " that a table may have.";
    }
    // The loop below relies on this: place 5 starts at 4 * kSlotSize and its record ends exactly
    // at kWholeTableSize.
    if (fileSize < kWholeTableSize || bytes.size() < kWholeTableSize) {
        return "it holds " + std::to_string(fileSize) + " bytes, fewer than the " +
               std::to_string(kWholeTableSize) + " of five records.";
    }
    for (int place = 1; place <= kRecordCount; ++place) {
        // An empty text still counts as a value here, so an unreadable blank time is refused too.
        if (const std::optional<std::string> time = unreadableTime(bytes, place)) {
            return "the time in place " + std::to_string(place) + ", \"" + *time +
                   "\", is not a time the game can read.";
        }
    }
    return std::nullopt;
}

}  // namespace tavlora::scores
