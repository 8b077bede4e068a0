#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "board/board.h"
#include "board/shuffle_random.h"
#include "game/direction.h"
#include "game/front_end.h"
#include "scores/high_score_file.h"
#include "scores/table_location.h"

namespace tavlora::game {

// The game itself, with no toolkit: the board, the clock and gametime, the move path of keys and
// clicks, the finish and the table flows. It decides; its front end shows what it is told and
// passes on what the player does.
class Game : private board::MoveObserver, private board::SwishSound {
public:
    enum class State {
        NoGame,    // at start: keys do nothing
        Running,   // from the end of New Game's shuffle to the move that solves the board
        Finished,  // after a finish: keys do nothing until the next New Game
    };

    // The board loaded (every tile on its home cell); no game running. table says which table
    // file this player's games are recorded in.
    Game(FrontEnd& frontEnd, scores::TableLocation table);
    ~Game() override;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    [[nodiscard]] State state() const { return state_; }
    // The clock runs exactly while a game does.
    [[nodiscard]] bool clockRunning() const { return state_ == State::Running; }
    // The elapsed seconds of the current or just finished game.
    [[nodiscard]] std::int32_t gametime() const { return gametime_; }
    [[nodiscard]] const board::Board& board() const { return board_; }
    // Tests arrange the board through it; a front end only reads it.
    [[nodiscard]] board::Board& board() { return board_; }

    // File > New Game: the tiles home, shuffled, the clock on (a running one left running),
    // gametime 0.
    void newGame();
    // One second of the clock.
    void tick();
    // A key press: while a game runs, the move of its direction and the solved test; before the
    // first game and after a finish, nothing at all.
    void keyPressed(Direction direction);
    // A click on a tile in the empty cell's row or column: the moves the matching arrow presses
    // would make, each followed by the solved test, gliding together.
    void tileClicked(board::TileIndex tile);
    // File > High Scores, and the finish of a game that beat the fifth time: the table alone
    // while a game runs or with gametime 0, else a new entry for gametime.
    void showHighScores();
    // Help > Overview of the game.
    void showOverview();
    // The table window's Save: every byte of the table as stored (a missing or empty one made
    // anew first), the desktop game's file; nothing when it cannot be read, which is told.
    [[nodiscard]] std::optional<std::string> tableToSave();
    // The table window's Load of a file of size bytes whose first bytes (up to
    // scores::kMostTableSize) are bytes: a whole table replaces the stored one as an insertion
    // writes it, and gives the rows the window shows now. Any other file is refused with a
    // message, and a failure is told; then nothing stored changes and nothing is given.
    [[nodiscard]] std::optional<TableRows> loadTable(std::string_view fileName, std::uint64_t size,
                                                     std::string_view bytes);

private:
    // The table file, waiting for another program's lock as the front end keeps alive.
    [[nodiscard]] scores::HighScoreFile highScoreFile() const;
    // One move and the solved test after it.
    void play(Direction direction);
    void finish();
    // The solved game's time beats record 5 of the table; a table that cannot be read or a
    // time that does not convert is told, and gives false.
    bool qualifiesForTheTable();
    void showTableAlone();
    void recordEntry(std::int32_t time);
    // Shows the table as stored now in the open table window; a failure is told.
    void showTableAgain(TableView& view, const scores::HighScoreFile& file);
    // The table as stored (a missing or empty one made anew first), or nothing when it cannot be
    // read, which is told as access tells it.
    std::optional<scores::HighScoreTable> readTable(const scores::HighScoreFile& file,
                                                    bool offerRetry, std::string_view after = {});
    // One access to the table, run until it goes through or the player gives up. A failure is
    // told: when another program holds the table and retry is offered, Retry runs it again and
    // Cancel gives up; any other failure is a message, followed by after. True when it went
    // through.
    bool access(const std::function<void()>& step, bool offerRetry, std::string_view after = {});
    // Tells the player what the table's file has to say (a journal left, a link passed over),
    // each text once a run: it is news the first time only.
    void tellOnce(const std::string& notice) const;

    void tileMoved(board::TileIndex tile, board::Cell from, board::Cell to) override;
    void boardRearranged() override;
    void requestSwish() override;

    FrontEnd& frontEnd_;
    scores::TableLocation table_;
    board::Board board_;
    board::ShuffleRandom random_;
    State state_ = State::NoGame;
    std::int32_t gametime_ = 0;
    mutable std::set<std::string> told_;

    friend struct GameSeam;  // tests give a game any gametime (tests/support/game_seam.h)
};

// The rows a table shows.
TableRows rowsOf(const scores::HighScoreTable& table);

}  // namespace tavlora::game
