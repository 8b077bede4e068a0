#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace tavlora::scores {

// A path as the messages give it: UTF-8 on every system (std::filesystem's string() is the
// system's code page on Windows); on Linux the name's own bytes.
inline std::string pathText(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

// Where a message about the table ends its player's words and gives a developer's details.
inline constexpr std::string_view kDetails = "\n\nDetails: ";

// A failed open, read, write or close of the high-score file or of its journal. The message names
// what failed, the path and the reason the system gave.
class HighScoreFileError : public std::runtime_error {
public:
    enum class Step {
        Open,
        NotAFile,  // a pipe, socket, device or folder where the table should be
        Link,      // a symbolic link at the table's name in a folder that others may write
        Read,
        TooShort,
        Write,
        Close,
        Lock,
        Busy,  // another program held the table's lock for longer than the game waits
        Create,
        Journal  // the insertion's journal beside the table could not be made, read, applied or
                 // removed (its path is the journal's)
    };

    HighScoreFileError(Step step, std::filesystem::path path, std::error_code reason,
                       const std::string& message)
        : std::runtime_error(message), step_(step), path_(std::move(path)), reason_(reason) {}

    [[nodiscard]] Step step() const { return step_; }
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    // The system's error; empty for a file that is too short.
    [[nodiscard]] std::error_code reason() const { return reason_; }

private:
    Step step_;
    std::filesystem::path path_;
    std::error_code reason_;
};

}  // namespace tavlora::scores
