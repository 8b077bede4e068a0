#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "game/board_display.h"
#include "scores/high_score_table.h"

namespace tavlora::game {

// One row of the table window, as UTF-8: the stored name without the blanks that fill its field,
// and the stored time at its full width of 25 characters.
struct TableRow {
    std::string name;
    std::string time;
    bool operator==(const TableRow&) const = default;
};
using TableRows = std::array<TableRow, scores::kRecordCount>;

// The clock's tick: a front end calls Game::tick once a second of this many milliseconds.
inline constexpr int kClockMilliseconds = 1000;

// The table window while it is open: its rows can be shown anew.
class TableView {
public:
    virtual void showRows(const TableRows& rows) = 0;

protected:
    ~TableView() = default;
};

// What the game asks of a front end, which draws, reads input, runs the clock's timer and shows
// the dialogs, and decides nothing. Every call comes on the front end's one user-interface
// thread; the dialogs and the table window are modal and return when they are closed.
//
// No call throws: a front end that fails at something of its own (a window it cannot make, a
// timer it cannot start, a sound it cannot play) tells the player itself, as tellProblem would,
// and carries on; where the game must know, the call says so in its result.
class FrontEnd {
public:
    virtual ~FrontEnd() = default;

    // The status line and the time display of the game window.
    virtual void showStatus(std::string_view text) = 0;
    virtual void showTime(std::string_view text) = 0;

    // The board as it draws it, which the game tells every move.
    virtual BoardDisplay& boardDisplay() = 0;
    // The swish, in the background; a front end without the sound beeps instead.
    virtual void swish() = 0;

    // The one-second clock: while it runs, the front end calls Game::tick each second. False
    // when the clock could not be started (the front end has told the player why).
    [[nodiscard]] virtual bool startClock() = 0;
    virtual void stopClock() = 0;

    // The table window: opened modally over the game window with its rows; whileOpen (which may
    // be empty) runs with it open, showing rows anew and asking what the entry needs over it;
    // then it waits until the player closes the window (OK or its close box), and is gone.
    virtual void showTable(const TableRows& rows,
                           const std::function<void(TableView&)>& whileOpen) = 0;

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
