#pragma once

#include <string_view>

// The texts that only the game in the browser has, beside the game's own (game/texts.h): what a
// page does in place of a program's window and files.
namespace tavlora::web::texts {

// The table window's two buttons under its rows: the table to a file and back.
inline constexpr std::string_view kSaveButton = "Save";
inline constexpr std::string_view kLoadButton = "Load";
// The name the saved table is offered under, the desktop game's own.
inline constexpr std::string_view kTableFileName = "highscores.dat";
// The retry box's first button, in the words the desktop's box has.
inline constexpr std::string_view kRetryButton = "Retry";

// File > Exit: a page cannot close itself, so the game ends and says so.
inline constexpr std::string_view kClosed = "Tavlora is closed.";
inline constexpr std::string_view kPlayAgain = "Play again";

}  // namespace tavlora::web::texts
