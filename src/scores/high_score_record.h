#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavlora::scores {

// One entry of the table as the file holds it: a 20-byte name and a 25-byte score (a time text),
// each blank-padded on the right. Both are raw bytes: a name is Windows-1252, and bytes that
// came from the file are kept exactly, so an entry that only moves down is written back
// unchanged.
class HighScoreRecord {
public:
    static constexpr std::size_t kNameWidth = 20;
    static constexpr std::size_t kScoreWidth = 25;
    static constexpr std::size_t kSize = kNameWidth + kScoreWidth;  // the record proper

    HighScoreRecord();
    HighScoreRecord(std::string_view name, std::string_view score);

    // Fixed-width assignment: the first 20 (25) bytes, or the bytes padded with blanks.
    void setName(std::string_view bytes);
    void setScore(std::string_view bytes);

    // Always all 20 (25) bytes, trailing blanks included.
    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] const std::string& score() const { return score_; }

    // The name from and to the window's Unicode text (UTF-8).
    void setNameFromUtf8(std::string_view utf8);
    [[nodiscard]] std::string nameAsUtf8() const;
    [[nodiscard]] std::string scoreAsUtf8() const;

    // The 45 bytes as stored: name, then score.
    [[nodiscard]] std::string bytes() const { return name_ + score_; }
    static HighScoreRecord fromBytes(std::string_view bytes45);

    friend bool operator==(const HighScoreRecord&, const HighScoreRecord&) = default;

private:
    std::string name_;
    std::string score_;
};

// A text cut to width or padded with blanks on the right.
std::string fixedWidth(std::string_view text, std::size_t width);

}  // namespace tavlora::scores
