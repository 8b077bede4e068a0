#pragma once

// The game without a toolkit, driven by a front end that writes down every call it gets, in
// order, and answers the dialogs from a script.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "game/front_end.h"
#include "game/game.h"
#include "game_seam.h"
#include "scores/high_score_file.h"
#include "scores/high_score_file_error.h"
#include "scores/high_score_record.h"
#include "temp_folder.h"
#include "timetext/time_text.h"

namespace tavlora::testing {

// Every call of the game, as one line of the event log:
//   "status:<text>", "time:<text>", "board", "move:<tile> from <cell> to <cell>", "glides",
//   "swish", "startClock", "stopClock", "openTable:ShowOnly" (the table alone) or
//   "openTable:Entry" (with an entry to make while it is open), "rows", "wait", "askName",
//   "help:<text>", "problem:<text>", "retry:<text>", and "pause" for a run of pauses one after
//   another (a wait for another program's lock is many short ones).
// The rows of each opening of the table and each showing anew are kept, in order, in tables.
class ScriptedFrontEnd : public game::FrontEnd,
                         private game::TableView,
                         private game::BoardDisplay {
public:
    void showStatus(std::string_view text) override { log("status:", text); }
    void showTime(std::string_view text) override { log("time:", text); }
    game::BoardDisplay& boardDisplay() override { return *this; }
    void showBoard() override { log("board"); }
    void showMove(board::TileIndex tile, board::Cell from) override {
        const board::Cell to = board != nullptr ? board->cellOf(tile) : board::Cell{0};
        log("move:" + std::to_string(tile) + " from " + std::to_string(from) + " to " +
            std::to_string(to));
    }
    void completeGlides() override { log("glides"); }
    void swish() override { log("swish"); }
    bool startClock() override {
        log("startClock");
        return clockStarts;
    }
    void stopClock() override { log("stopClock"); }

    void showTable(const game::TableRows& rows,
                   const std::function<void(game::TableView&)>& whileOpen) override {
        log(whileOpen ? "openTable:Entry" : "openTable:ShowOnly");
        tables.push_back(rows);
        if (whileOpen) {
            whileOpen(*this);
        }
        log("wait");
    }

    // The next scripted name; with none left, or an empty one, the prompt is cancelled.
    std::string askName() override {
        log("askName");
        if (whileAskingName) {
            whileAskingName();
        }
        if (names.empty()) {
            return {};
        }
        std::string name = names.front();
        names.pop_front();
        return name;
    }
    void showHelp(std::string_view text) override { log("help:", text); }
    void tellProblem(std::string_view text) override { log("problem:", text); }
    // The next scripted answer; with none left, Cancel.
    bool askRetry(std::string_view text) override {
        log("retry:", text);
        if (whileAskingRetry) {
            whileAskingRetry();
        }
        if (retries.empty()) {
            return false;
        }
        const bool retry = retries.front();
        retries.pop_front();
        return retry;
    }
    // Spent as asked, so that a wait for a lock lasts as long as in the game.
    void pauseKeepingAlive(std::chrono::milliseconds pause) override {
        if (events.empty() || events.back() != "pause") {
            log("pause");
        }
        ++pauses;
        if (whilePausing) {
            whilePausing();
        }
        std::this_thread::sleep_for(pause);
    }

    // The log from here on only.
    void clear() {
        events.clear();
        tables.clear();
    }

    std::vector<std::string> events;
    std::vector<game::TableRows> tables;
    int pauses = 0;

    std::deque<std::string> names;
    std::deque<bool> retries;
    // Run inside the prompt, the retry box and each pause: another program at work meanwhile.
    std::function<void()> whileAskingName;
    std::function<void()> whileAskingRetry;
    std::function<void()> whilePausing;
    // Whether the clock starts when asked.
    bool clockStarts = true;
    // The board the moves are on, for where a tile went.
    const board::Board* board = nullptr;

private:
    void showRows(const game::TableRows& rows) override {
        log("rows");
        tables.push_back(rows);
    }
    void log(std::string_view what, std::string_view text = {}) {
        std::string line(what);
        line += text;
        events.push_back(std::move(line));
    }
};

inline constexpr std::string_view kFinishedStatus =
    "status:Press File then New Game to start another game.";

// A table of five records "holder 1" to "holder 5" with these times, each slot's filler a
// different digit so that a filler moved or overwritten shows.
inline std::string tableOfTimes(const std::array<int, 5>& seconds,
                                const std::string& names = "holder ") {
    std::string bytes;
    for (std::size_t i = 0; i < seconds.size(); ++i) {
        bytes += scores::HighScoreRecord(names + std::to_string(i + 1),
                                         timetext::formatSecondsIntoTime(seconds[i]))
                     .bytes() +
                 std::string(45, static_cast<char>('0' + i));
    }
    return bytes;
}

// The rows a table of plain ASCII bytes shows: each slot's 20 name bytes without the blanks
// that fill them, and its 25 time bytes.
inline game::TableRows rowsOfBytes(const std::string& bytes) {
    game::TableRows rows;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::string name = bytes.substr(i * 90, 20);
        name.erase(name.find_last_not_of(' ') + 1);
        rows[i] = {name, bytes.substr(i * 90 + 20, 25)};
    }
    return rows;
}

// The table after an entry went in at place: the records below it one slot down, the fifth
// gone, every filler where it was.
inline std::string withEntryAt(const std::string& before, int place, const std::string& name,
                               std::int32_t seconds) {
    std::string after = before;
    for (int n = 5; n > place; --n) {
        after.replace(static_cast<std::size_t>(n - 1) * 90, 45,
                      before.substr(static_cast<std::size_t>(n - 2) * 90, 45));
    }
    after.replace(static_cast<std::size_t>(place - 1) * 90, 45,
                  scores::HighScoreRecord(name, timetext::formatSecondsIntoTime(seconds)).bytes());
    return after;
}

// A program folder of its own, its table holding given times, and the game over it with the
// scripted front end. A missing table is made from seed: five records "seed 1" to "seed 5".
class GameTest : public ::testing::Test {
protected:
    GameTest() { frontEnd.board = &game.board(); }

    [[nodiscard]] std::filesystem::path dat() const { return scores::highScorePath(folder.path()); }
    [[nodiscard]] std::string datText() const { return scores::pathText(dat()); }
    void store(const std::string& bytes) const { writeBytes(dat(), bytes); }
    [[nodiscard]] std::string stored() const { return readBytes(dat()); }
    // Stores the times and gives the bytes stored.
    std::string storeTimes(const std::array<int, 5>& seconds) const {
        const std::string bytes = tableOfTimes(seconds);
        store(bytes);
        return bytes;
    }

    // A game running on a board one Left press from solved (tile 15 on the empty cell 16, the
    // rest home), gametime as given, the log cleared.
    void runOneMoveFromSolved(std::int32_t seconds) {
        game.newGame();
        game.board().resetHome();
        game.board().moveSquare("right");
        game::GameSeam::setGametime(game, seconds);
        frontEnd.clear();
    }
    // The events of the move that solves that board.
    static std::vector<std::string> solvingMove() {
        return {"glides", "move:15 from 16 to 15", "swish", "stopClock"};
    }
    // Solves it: the finish of a game of that many seconds.
    void finishIn(std::int32_t seconds) {
        runOneMoveFromSolved(seconds);
        game.keyPressed(game::Direction::Left);
    }
    // The events so far, from the solving move's on, followed by these.
    static std::vector<std::string> afterTheSolvingMove(const std::vector<std::string>& then) {
        std::vector<std::string> events = solvingMove();
        events.insert(events.end(), then.begin(), then.end());
        return events;
    }

    TempFolder folder;
    std::string seed = tableOfTimes({60, 120, 180, 240, 300}, "seed ");
    ScriptedFrontEnd frontEnd;
    game::Game game{frontEnd, {folder.path(), seed, false, {}}};
};

}  // namespace tavlora::testing
