// Moves: which tile slides where, the one-twip slide, and when the swish is asked for.

#include <gtest/gtest.h>

#include <string>

#include "board_test_support.h"

namespace tavlora::board {
namespace {

// The wired board is a base class, so each test gets a new one at home, and uses board, sound and
// observer as its own members.
class Moves : public ::testing::Test, protected WiredBoard {};

// For a blocked case the test returns before it reads from and emptyBefore; they only complete the
// row.
struct MoveCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    std::vector<Cell> layout;  // cell of tile 1..15
    std::string direction;
    TileIndex movingTile;  // 0: blocked
    Cell from;
    Cell emptyBefore;

    // GoogleTest finds this function by its name and prints the case with it in place of the raw
    // bytes.
    friend void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }
};

std::vector<Cell> homeLayout() {
    std::vector<Cell> cells;
    for (Cell c = 1; c <= 15; ++c) {
        cells.push_back(c);
    }
    return cells;
}

// Tiles 1..15 on cells 2..16: cell 1 empty.
std::vector<Cell> emptyCellOne() {
    std::vector<Cell> cells;
    for (Cell c = 2; c <= 16; ++c) {
        cells.push_back(c);
    }
    return cells;
}

// Moves already derives from testing::Test. The parameter comes through WithParamInterface because
// TestWithParam would bring in Test a second time.
class MoveTable : public Moves, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MoveTable, MovesTheRightTileOrNothing) {
    const MoveCase& c = GetParam();
    arrange(c.layout);
    // A copy taken before the move, so that a blocked move can be compared tile by tile, tags and
    // places both.
    const Board before = board;
    board.moveSquare(c.direction);
    if (c.movingTile == 0) {
        for (TileIndex i = 1; i <= kTileCount; ++i) {
            EXPECT_EQ(board.tile(i).Tag, before.tile(i).Tag);
            EXPECT_EQ(board.tile(i).Left, before.tile(i).Left);
            EXPECT_EQ(board.tile(i).Top, before.tile(i).Top);
        }
        EXPECT_EQ(sound.requests, 0) << "a blocked move is silent";
        EXPECT_TRUE(observer.moves.empty());
        return;
    }
    const Tile& moved = board.tile(c.movingTile);
    const CellPlace target = splitCoordinateText(board.positions()[c.emptyBefore]);
    EXPECT_EQ(moved.Tag, board.positions()[c.emptyBefore]);
    EXPECT_EQ(moved.Left, static_cast<float>(target.left));
    EXPECT_EQ(moved.Top, static_cast<float>(target.top));
    EXPECT_EQ(board.findEmptypos(), c.from);
    EXPECT_EQ(sound.requests, 1);
    ASSERT_EQ(observer.moves.size(), 1U);
    EXPECT_EQ(observer.moves[0], (RecordingObserver::Move{c.movingTile, c.from, c.emptyBefore}));
}

// The direction is the way the tile travels, not the empty cell. With cell 16 empty, "right" takes
// the tile from cell 15 and "down" the one from cell 12, four cells back. With cell 1 empty, tile
// n stands on cell n + 1, so "up" takes tile 4 from cell 5.
INSTANTIATE_TEST_SUITE_P(
    Board, MoveTable,
    ::testing::Values(MoveCase{"home_left_blocked", homeLayout(), "left", 0, 0, 16},
                      MoveCase{"home_up_blocked", homeLayout(), "up", 0, 0, 16},
                      MoveCase{"home_right_moves_15", homeLayout(), "right", 15, 15, 16},
                      MoveCase{"home_down_moves_12", homeLayout(), "down", 12, 12, 16},
                      MoveCase{"corner_right_blocked", emptyCellOne(), "right", 0, 0, 1},
                      MoveCase{"corner_down_blocked", emptyCellOne(), "down", 0, 0, 1},
                      MoveCase{"corner_left_moves_cell_2", emptyCellOne(), "left", 1, 2, 1},
                      MoveCase{"corner_up_moves_cell_5", emptyCellOne(), "up", 4, 5, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// An unknown word differs from a blocked move, which is silent: it still asks for one swish. Words
// must match exactly, including case and blanks.
TEST_F(Moves, UnrecognisedWordsMoveNothingButSwish) {
    for (const char* word : {"", "Left", "UP", "right ", "sideways"}) {
        sound.requests = 0;
        board.moveSquare(word);
        EXPECT_TRUE(board.checkFinished()) << '"' << word << '"';
        // checkFinished reads only tags, so the place is checked separately, on the tile that a
        // real "right" would move.
        EXPECT_EQ(board.tile(15).Left, 1260.0F);
        EXPECT_EQ(sound.requests, 1) << '"' << word << '"';
    }
    EXPECT_TRUE(observer.moves.empty());
}

TEST_F(Moves, SlideKeepsTheOtherCoordinateAndLandsExactly) {
    board.moveSquare("right");  // tile 15: Left 1260 -> 1875, Top stays 1845
    EXPECT_EQ(board.tile(15).Left, 1875.0F);
    EXPECT_EQ(board.tile(15).Top, 1845.0F);
    // The first move left cell 15 empty, so the tile above it, on cell 11, comes down.
    board.moveSquare("down");  // tile 11: Top 1245 -> 1845, Left stays 1260
    EXPECT_EQ(board.tile(11).Top, 1845.0F);
    EXPECT_EQ(board.tile(11).Left, 1260.0F);
}

// Each pair moves one tile to cell 16 and back: tile 15 by right and left, then tile 12 by down
// and up. The places are compared for exact equality, so a slide may leave no remainder behind.
TEST_F(Moves, OppositeMovesRestoreHomeExactly) {
    const Board home = board;
    board.moveSquare("right");
    board.moveSquare("left");
    board.moveSquare("down");
    board.moveSquare("up");
    for (TileIndex i = 1; i <= kTileCount; ++i) {
        EXPECT_EQ(board.tile(i).Tag, home.tile(i).Tag);
        EXPECT_EQ(board.tile(i).Left, home.tile(i).Left);
        EXPECT_EQ(board.tile(i).Top, home.tile(i).Top);
    }
    EXPECT_TRUE(board.checkFinished());
    EXPECT_EQ(sound.requests, 4);
}

TEST_F(Moves, SwishStepsFromAnyReachablePlaceAndIgnoresDelay) {
    board.tile(3).Left = 100.0F;
    // The arguments are the delay, the direction, the tile and the destination on the axis of
    // travel. The delays 999, 0 and 1 must make no difference to where the tile ends.
    board.slide(999, "right", 3, 700);
    EXPECT_EQ(board.tile(3).Left, 700.0F);
    board.slide(0, "up", 3, -40);
    EXPECT_EQ(board.tile(3).Top, -40.0F);
    board.slide(1, "down", 3, -40);  // already there: no step
    EXPECT_EQ(board.tile(3).Top, -40.0F);
    board.slide(1, "diagonal", 3, 5);  // no loop runs
    EXPECT_EQ(board.tile(3).Left, 700.0F);
    EXPECT_EQ(board.tile(3).Top, -40.0F);
}

// A slide that whole steps in its direction can never finish would spin for ever; the tile is
// put on its destination instead.
TEST_F(Moves, SwishThatCannotArriveByStepsEndsOnTheDestination) {
    struct Case {
        const char* direction;
        float start;
        std::int16_t destination;
    };
    // Left from 10 to 20 starts on the wrong side. Right from 30.5 goes 39.5, 40.5 and never
    // equals 40. At 1e9 neighbouring floats are 64 apart, so taking away 1 changes nothing, and
    // the same holds for adding 1 to -1e30.
    for (const Case& c : {Case{"left", 10.0F, 20}, Case{"right", 30.5F, 40}, Case{"up", 1e9F, 45},
                          Case{"down", -1e30F, 1845}}) {
        Tile& t = board.tile(1);
        const bool horizontal = c.direction[0] == 'l' || c.direction[0] == 'r';
        (horizontal ? t.Left : t.Top) = c.start;
        board.slide(1, c.direction, 1, c.destination);
        EXPECT_EQ(horizontal ? t.Left : t.Top, static_cast<float>(c.destination)) << c.direction;
    }
}

TEST_F(Moves, NothingOnTheSourceCellIsABlockedMove) {
    // Tile 15 shares cell 14 with tile 14: cells 15 and 16 are free, so the empty cell is 15 and
    // the cell to its right, where "left" looks for the moving tile, holds nothing.
    board.tile(15).Tag = board.positions()[14];
    // Were cell 16 reported instead, "left" would be blocked by the board's edge and the checks
    // below would pass for another reason.
    ASSERT_EQ(board.findEmptypos(), 15);
    board.moveSquare("left");
    EXPECT_EQ(sound.requests, 0);
    EXPECT_TRUE(observer.moves.empty());
    EXPECT_EQ(board.findEmptypos(), 15);
}

// With tags and table both empty, findEmptypos gives 0, so there is no cell to move into. The four
// known words are then blocked and silent, and the tile keeps its designed place.
TEST(BoardBeforeLoading, MovesAreBlocked) {
    Board unloaded;
    CountingSound sound;
    unloaded.setSwishSound(&sound);
    for (const char* word : {"left", "right", "up", "down"}) {
        unloaded.moveSquare(word);
    }
    EXPECT_EQ(sound.requests, 0);
    EXPECT_EQ(unloaded.tile(1).Left, 30.0F);
}

// The real move has both a swish and a report to make, the empty word only a swish. Both must work
// when no sound or observer was set.
TEST(BoardWithoutListeners, MovesWork) {
    Board board;
    board.initialise();
    board.moveSquare("right");
    board.moveSquare("");
    EXPECT_EQ(board.findEmptypos(), 15);
}

}  // namespace
}  // namespace tavlora::board
