/*
 * Builds table entries whose two fields keep a fixed byte width: the constructors and setters all
 * pass their text through fixedWidth.
 */
#include "scores/high_score_record.h"

#include <stdexcept>

#include "scores/windows1252.h"

namespace tavlora::scores {

std::string fixedWidth(std::string_view text, std::size_t width) {
    std::string field(text.substr(0, width));
    // Only pads, since substr has already cut: "ANNA" at width 20 gains 16 blanks.
    field.resize(width, ' ');
    return field;
}

HighScoreRecord::HighScoreRecord() : HighScoreRecord({}, {}) {}

HighScoreRecord::HighScoreRecord(std::string_view name, std::string_view score)
    : name_(fixedWidth(name, kNameWidth)), score_(fixedWidth(score, kScoreWidth)) {}

void HighScoreRecord::setName(std::string_view bytes) {
    name_ = fixedWidth(bytes, kNameWidth);
}

void HighScoreRecord::setScore(std::string_view bytes) {
    score_ = fixedWidth(bytes, kScoreWidth);
}

void HighScoreRecord::setNameFromUtf8(std::string_view utf8) {
    // Converted before the cut, so the 20 counts Windows-1252 bytes and no UTF-8 sequence is
    // split.
    setName(utf8ToWindows1252(utf8));
}

std::string HighScoreRecord::nameAsUtf8() const {
    return windows1252ToUtf8(name_);
}

std::string HighScoreRecord::scoreAsUtf8() const {
    return windows1252ToUtf8(score_);
}

HighScoreRecord HighScoreRecord::fromBytes(std::string_view bytes45) {
    // Without this check fixedWidth would silently pad or cut a record of the wrong size.
    if (bytes45.size() != kSize) {
        throw std::invalid_argument("a high-score record is 45 bytes, not " +
                                    std::to_string(bytes45.size()));
    }
    return HighScoreRecord(bytes45.substr(0, kNameWidth), bytes45.substr(kNameWidth));
}

}  // namespace tavlora::scores
