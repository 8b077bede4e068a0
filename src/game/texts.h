#pragma once

#include <string>
#include <string_view>

#include "board/board.h"
#include "scores/high_score_file_error.h"

// Every text the player meets, in UTF-8: every front end (Qt, Windows, the page) shows these and
// writes none of its own; the page adds only what a page does in place of a program's window
// and files (web/web_texts.h).
namespace tavlora::game::texts {

// The game window.
inline constexpr std::string_view kGameTitle = "Tavlora";
inline constexpr std::string_view kTimeCaption = "Time :";
inline constexpr std::string_view kStartStatus = "Press File then New Game to start the game.";
inline constexpr std::string_view kShufflingStatus = "Shuffling...";
inline constexpr std::string_view kPlayingStatus =
    "Use the arrow keys to move the relevant block into empty space";
inline constexpr std::string_view kFinishedStatus =
    "Press File then New Game to start another game.";

// The menus.
inline constexpr std::string_view kFileMenu = "File";
inline constexpr std::string_view kNewGameItem = "New Game";
inline constexpr std::string_view kHighScoresItem = "High Scores";
inline constexpr std::string_view kExitItem = "Exit";
inline constexpr std::string_view kHelpMenu = "Help";
inline constexpr std::string_view kOverviewItem = "Overview of the game";

// Help, Overview of the game: a message box with the game's title and one OK button.
inline constexpr std::string_view kOverview =
    "The whole point to this game is to get the blocks ordered from left to right by moving the "
    "blocks into empty space using all four of your arrow keys. The blocks should look the way "
    "that you see them before you press File and New game. When you do this the blocks are "
    "shuffled randomly. Enjoy!";

// The table window.
inline constexpr std::string_view kTableTitle = "High Scores";
inline constexpr std::string_view kOkButton = "OK";
// The name prompt's other button, in the platform's own word for it.
inline constexpr std::string_view kCancelButton = "Cancel";
// "1." to "5.", the row labels.
std::string rowLabel(int row);

// The name prompt.
inline constexpr std::string_view kNameTitle = "NAME";
inline constexpr std::string_view kNamePrompt = "Enter your name :";
inline constexpr std::string_view kNameDefault = "anonymous";

// Messages: each in a box titled with the game's title.
inline constexpr std::string_view kNotRecorded = "\n\nYour time was not recorded.";
inline constexpr std::string_view kRetryOrCancel =
    "\n\nChoose Retry once it is done, or Cancel to leave your time unrecorded.";
inline constexpr std::string_view kNoLongerQualifies =
    "The high-score table changed since your game ended: it now holds five times at least as "
    "good as yours.";
inline constexpr std::string_view kChangedWhileTyping =
    "The high-score table changed while you typed your name: it now holds five times at least "
    "as good as yours.";
// A file chosen to load into the table (the page's Load) that is not a table: why
// (scores::whyNotAWholeTable), and that nothing changed.
std::string notATable(std::string_view fileName, std::string_view why);
inline constexpr std::string_view kNoProgramFolder =
    "Could not find the folder that holds the game, where its sound and high-score table are.";
// What a developer may want to know follows the player's words, last: "\n\nDetails: <detail>"
// (the table's own messages end so).
inline constexpr std::string_view kDetails = scores::kDetails;

// What screen readers are told.
inline constexpr std::string_view kBoardName = "Board";
inline constexpr std::string_view kEmptyCellDescription =
    "The empty cell: an arrow key slides the tile beside it into it";
// "7, row 2, column 3"
std::string tileName(board::TileIndex tile, board::Cell cell);
// "Empty, row 4, column 4"
std::string emptyCellName(board::Cell cell);
// "Row 1: 1, 2, 3, 4. Row 2: ... Row 4: 13, 14, 15, empty."
std::string boardDescription(const board::Board& board);
// "Place 1 name", "Place 1 time"
std::string placeNameBox(int row);
std::string placeTimeBox(int row);

// A tile's caption: its number in two characters, " 7", "12".
std::string tileCaption(board::TileIndex tile);

}  // namespace tavlora::game::texts
