#pragma once

#include <array>
#include <chrono>
#include <string>
#include <string_view>

#include "board/cells.h"
#include "board/tile.h"
#include "scores/high_score_table.h"

namespace tavlora::game {

// What the table window is shown for: the table alone, or a new entry being made in it.
enum class TableMode { ShowOnly, Entry };

// One row of the table window: the stored name and time at their full widths (20 and 25
// characters, trailing blanks kept), as UTF-8.
struct TableRow {
    std::string name;
    std::string time;
    bool operator==(const TableRow&) const = default;
};
using TableRows = std::array<TableRow, scores::kRecordCount>;

// What the game asks of a front end, which draws, reads input, runs the clock's timer and shows
// the dialogs, and decides nothing. Every call comes on the front end's one user-interface
// thread; the dialogs and the table window's wait are modal and return when they are closed.
class FrontEnd {
public:
    virtual ~FrontEnd() = default;

    // The status line and the time display of the game window.
    virtual void showStatus(std::string_view text) = 0;
    virtual void showTime(std::string_view text) = 0;

    // Every tile at its place in the board at once, glides cut short: New Game's reset and its
    // shuffle, whose moves are not shown one by one.
    virtual void showBoard() = 0;
    // A tile moved from one cell to another: it glides there.
    virtual void showMove(board::TileIndex tile, board::Cell from, board::Cell to) = 0;
    // Ends every glide at once: the next move starts from the board at rest.
    virtual void completeGlides() = 0;
    // The swish, in the background; a front end without the sound beeps instead.
    virtual void swish() = 0;

    // The one-second clock: while it runs, the front end calls Game::tick each second.
    virtual void startClock() = 0;
    virtual void stopClock() = 0;

    // The table window: opened modally over the game window with its rows, shown anew, then
    // waited on until the player closes it (OK or its close box).
    virtual void openTable(TableMode mode, const TableRows& rows) = 0;
    virtual void showTableRows(const TableRows& rows) = 0;
    virtual void waitForTableClosed() = 0;

    // The modal dialogs, over the topmost window of the game, titled with the game's title but
    // for the name prompt.
    // The name prompt (texts::kNameTitle, kNamePrompt, kNameDefault): the text typed, or the
    // empty text when the player cancels.
    virtual std::string askName() = 0;
    // A box with one OK button and no icon.
    virtual void showHelp(std::string_view text) = 0;
    // A box that says what went wrong.
    virtual void tellProblem(std::string_view text) = 0;
    // The same with Retry and Cancel, for a failure that may pass: true for Retry.
    virtual bool askRetry(std::string_view text) = 0;

    // Spends a pause while another program holds the table: the windows painted, the clock
    // and the glides running, the player's input waiting till after.
    virtual void pauseKeepingAlive(std::chrono::milliseconds pause) = 0;
};

}  // namespace tavlora::game
