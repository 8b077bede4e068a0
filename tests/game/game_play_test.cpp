// Play through the game alone: New Game, the keys and clicks and what the front end is told of
// them, and the clock.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "first_boards.h"
#include "game/texts.h"
#include "game_test_support.h"
#include "solving_moves.h"

namespace tavlora::game {
namespace {

using testing::kFirstBoards;
using Events = std::vector<std::string>;

constexpr Direction kEveryDirection[] = {Direction::None, Direction::Left, Direction::Up,
                                         Direction::Right, Direction::Down};

std::vector<board::Cell> cellsOf(const board::Board& board) {
    std::vector<board::Cell> cells;
    for (board::TileIndex i = 1; i <= board::kTileCount; ++i) {
        cells.push_back(board.cellOf(i));
    }
    return cells;
}

// The events of a New Game: the status emptied, the glides ended, the reset shown, the shuffle's
// swishes (one for each draw that moved a tile) and the shuffled board shown, the clock started
// unless it runs already, the playing status.
Events newGameEvents(int game, bool clockStarts) {
    Events events{"status:", "glides", "board", "status:Shuffling..."};
    events.insert(events.end(), testing::solvingMoves(game).size(), "swish");
    events.emplace_back("board");
    if (clockStarts) {
        events.emplace_back("startClock");
    }
    events.emplace_back("status:Use the arrow keys to move the relevant block into empty space");
    return events;
}

class Play : public testing::GameTest {};

TEST_F(Play, KeysAndClicksDoNothingBeforeTheFirstNewGame) {
    for (const Direction direction : kEveryDirection) {
        game.keyPressed(direction);
    }
    for (board::TileIndex tile = 1; tile <= board::kTileCount; ++tile) {
        game.tileClicked(tile);
    }
    game.tick();
    EXPECT_EQ(frontEnd.events, Events{});
    EXPECT_EQ(game.state(), Game::State::NoGame);
    EXPECT_FALSE(game.clockRunning());
    EXPECT_EQ(game.gametime(), 0);
    EXPECT_TRUE(game.board().checkFinished()) << "the tiles stay home";
}

TEST_F(Play, NewGameShufflesShowsTheBoardAndStartsTheClock) {
    game.newGame();
    EXPECT_EQ(frontEnd.events, newGameEvents(1, true));
    EXPECT_EQ(game.state(), Game::State::Running);
    EXPECT_TRUE(game.clockRunning());
    EXPECT_EQ(game.gametime(), 0);
    EXPECT_EQ(cellsOf(game.board()), kFirstBoards[0]) << "every run deals the same first board";
}

TEST_F(Play, NewGameDuringAGameLeavesTheClockRunningAndStartsTheTimeAgain) {
    game.newGame();
    game.tick();
    GameSeam::setGametime(game, 17);
    frontEnd.clear();
    game.newGame();
    EXPECT_EQ(frontEnd.events, newGameEvents(2, false)) << "no second startClock";
    EXPECT_EQ(game.gametime(), 0);
    EXPECT_TRUE(game.clockRunning());
    EXPECT_EQ(cellsOf(game.board()), kFirstBoards[1]);
}

TEST_F(Play, ArrowsMoveTheTileBesideTheEmptyCell) {
    // Tiles 14 and 15 moved right from home: the empty cell is 14, and no move solves the board.
    struct Case {
        Direction direction;
        Events events;
    };
    const Case cases[] = {
        {Direction::Left, {"glides", "move:14 from 15 to 14", "swish"}},
        {Direction::Right, {"glides", "move:13 from 13 to 14", "swish"}},
        {Direction::Down, {"glides", "move:10 from 10 to 14", "swish"}},
        // Nothing stands below cell 14: the blocked arrow is silent.
        {Direction::Up, {"glides"}},
        // Any other key swishes and moves nothing.
        {Direction::None, {"glides", "swish"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(wordOf(c.direction));
        game.newGame();
        game.board().resetHome();
        game.board().moveSquare("right");
        game.board().moveSquare("right");
        frontEnd.clear();
        game.keyPressed(c.direction);
        EXPECT_EQ(frontEnd.events, c.events);
        EXPECT_EQ(game.state(), Game::State::Running);
    }
}

TEST_F(Play, ClicksInTheEmptyCellsLineMoveEveryTileBetween) {
    // On the home board (the empty cell 16) each click and the moves it makes, nearest first.
    struct Case {
        board::TileIndex tile;
        Events events;
    };
    const Case cases[] = {
        {15, {"glides", "move:15 from 15 to 16", "swish"}},
        {13,
         {"glides", "move:15 from 15 to 16", "swish", "move:14 from 14 to 15", "swish",
          "move:13 from 13 to 14", "swish"}},
        {8, {"glides", "move:12 from 12 to 16", "swish", "move:8 from 8 to 12", "swish"}},
        {4,
         {"glides", "move:12 from 12 to 16", "swish", "move:8 from 8 to 12", "swish",
          "move:4 from 4 to 8", "swish"}},
        // Out of line: nothing moves, nothing swishes.
        {11, {"glides"}},
        {1, {"glides"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tile);
        game.newGame();
        game.board().resetHome();
        frontEnd.clear();
        game.tileClicked(c.tile);
        EXPECT_EQ(frontEnd.events, c.events);
        EXPECT_EQ(game.state(), Game::State::Running) << "a click out of line finishes nothing";
    }
}

TEST_F(Play, AClickThatSolvesTheBoardFinishesTheGame) {
    storeTimes({10, 20, 30, 40, 50});
    game.newGame();
    game.board().resetHome();
    game.board().moveSquare("right");
    game.board().moveSquare("right");
    game.board().moveSquare("down");  // tiles 15, 14 and 10 out of place; the empty cell 10
    GameSeam::setGametime(game, 100);
    frontEnd.clear();
    game.tileClicked(10);  // back up: the board is not solved yet
    EXPECT_EQ(frontEnd.events, Events({"glides", "move:10 from 14 to 10", "swish"}));
    EXPECT_EQ(game.state(), Game::State::Running);
    frontEnd.clear();
    game.tileClicked(15);  // 14 then 15 left: solved on the second
    EXPECT_EQ(frontEnd.events,
              Events({"glides", "move:14 from 15 to 14", "swish", "move:15 from 16 to 15", "swish",
                      "stopClock", std::string(testing::kFinishedStatus)}));
    EXPECT_EQ(game.state(), Game::State::Finished);
}

TEST_F(Play, KeysAndClicksDoNothingAfterAFinish) {
    storeTimes({10, 20, 30, 40, 50});
    finishIn(100);
    ASSERT_EQ(game.state(), Game::State::Finished);
    frontEnd.clear();
    for (const Direction direction : kEveryDirection) {
        game.keyPressed(direction);
    }
    game.tileClicked(12);
    game.tileClicked(15);
    game.tick();
    EXPECT_EQ(frontEnd.events, Events{});
    EXPECT_EQ(game.gametime(), 0);
    EXPECT_TRUE(game.board().checkFinished());

    game.newGame();  // the next game starts the stopped clock again
    EXPECT_EQ(frontEnd.events, newGameEvents(2, true));
    EXPECT_EQ(game.state(), Game::State::Running);
}

TEST_F(Play, EachTickAddsASecondAndShowsTheTime) {
    game.newGame();
    frontEnd.clear();
    game.tick();
    game.tick();
    EXPECT_EQ(game.gametime(), 2);
    GameSeam::setGametime(game, 59);
    game.tick();
    GameSeam::setGametime(game, 3599);
    game.tick();
    EXPECT_EQ(frontEnd.events,
              Events({"time:1 sec", "time:2 sec", "time:1 min 0 sec", "time:1 hrs 0 min 0 sec"}));
}

TEST_F(Play, TheClockStopsCountingAtTheLargestCount) {
    game.newGame();
    const std::int32_t largest = std::numeric_limits<std::int32_t>::max();
    GameSeam::setGametime(game, largest - 1);
    frontEnd.clear();
    game.tick();
    game.tick();
    EXPECT_EQ(game.gametime(), largest);
    EXPECT_EQ(frontEnd.events,
              Events({"time:596523 hrs 14 min 7 sec", "time:596523 hrs 14 min 7 sec"}));
}

// A clock that cannot be started (the front end has said why) makes no game: no key plays, no
// second counts, the status asks for New Game again, and the next New Game plays as ever.
TEST_F(Play, NewGameWithoutAClockStartsNoGame) {
    frontEnd.clockStarts = false;
    game.newGame();
    EXPECT_EQ(game.state(), Game::State::NoGame);
    EXPECT_EQ(frontEnd.events.back(), "status:Press File then New Game to start the game.");
    frontEnd.clear();
    game.keyPressed(Direction::Left);
    game.keyPressed(Direction::Up);
    game.tick();
    EXPECT_EQ(frontEnd.events, Events{}) << "nothing plays";

    frontEnd.clockStarts = true;
    game.newGame();
    EXPECT_EQ(game.state(), Game::State::Running);
    EXPECT_EQ(frontEnd.events.back(), "status:" + std::string(texts::kPlayingStatus));
}

}  // namespace
}  // namespace tavlora::game
