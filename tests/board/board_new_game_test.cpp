// New Game's board part: the jump home, the generator and the 250-move shuffle.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "board_test_support.h"
#include "first_boards.h"

namespace tavlora::board {
namespace {

class NewGame : public ::testing::Test, protected WiredBoard {};

// The cell each tile stands on, tile 1 first: a compact picture of a board.
std::vector<Cell> cellsOf(const Board& board) {
    std::vector<Cell> cells;
    for (TileIndex i = 1; i <= kTileCount; ++i) {
        cells.push_back(board.cellOf(i));
    }
    return cells;
}

void expectConsistent(const Board& board) {
    std::set<std::string> tags;
    for (TileIndex i = 1; i <= kTileCount; ++i) {
        const Tile& t = board.tile(i);
        const CellPlace place = splitCoordinateText(t.Tag);
        EXPECT_EQ(t.Top, static_cast<float>(place.top)) << "tile " << i;
        EXPECT_EQ(t.Left, static_cast<float>(place.left)) << "tile " << i;
        tags.insert(t.Tag);
    }
    EXPECT_EQ(tags.size(), 15U) << "fifteen distinct cells";
}

TEST_F(NewGame, ResetPutsEveryTileHomeWithoutSlideOrSound) {
    arrange({16, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    board.tile(2).Left = 777.25F;  // as if caught mid-slide
    board.resetHome();
    EXPECT_TRUE(board.checkFinished());
    EXPECT_EQ(board.findEmptypos(), 16);
    expectConsistent(board);
    EXPECT_EQ(sound.requests, 0);
    EXPECT_TRUE(observer.moves.empty());
    EXPECT_EQ(observer.rearranged, 1) << "told once, when every tile is home";
}

TEST(ShuffleRandom, ValuesAreMultiplesOfTwoToTheMinus24InZeroToOne) {
    ShuffleRandom random;
    std::array<int, 4> directions{};
    for (int i = 0; i < 100000; ++i) {
        const float r = random.next();
        ASSERT_GE(r, 0.0F);
        ASSERT_LT(r, 1.0F);
        const float scaled = r * 16777216.0F;
        ASSERT_EQ(scaled, static_cast<float>(static_cast<std::uint32_t>(scaled)));
        ++directions[static_cast<std::size_t>(r * 4.0F)];
    }
    for (const int count : directions) {
        EXPECT_NEAR(count, 25000, 1000) << "each direction about a quarter of the draws";
    }
}

TEST(ShuffleRandom, EveryGeneratorStartsFromTheSameFixedState) {
    ShuffleRandom first;
    ShuffleRandom second;
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(first.next(), second.next());
    }
}

TEST(ShuffleDirection, FloorOfFourTimesTheDraw) {
    struct Case {
        float r;
        const char* word;
    };
    const float largest = 1.0F - 1.0F / 16777216.0F;
    for (const Case& c : {Case{0.0F, "left"}, Case{0.2499999F, "left"}, Case{0.25F, "up"},
                          Case{0.5F, "right"}, Case{0.7499999F, "right"}, Case{0.75F, "down"},
                          Case{largest, "down"}, Case{1.0F, ""}, Case{-0.1F, ""}}) {
        EXPECT_EQ(Board::shuffleDirection(c.r), c.word) << c.r;
    }
}

TEST_F(NewGame, ShuffleMakesTwoHundredFiftyDrawsOfLegalMoves) {
    ShuffleRandom random;
    board.shuffle(random);
    expectConsistent(board);
    // One swish a successful move, none for a blocked one.
    EXPECT_GT(sound.requests, 100);
    EXPECT_LE(sound.requests, 250);
    // The observer hears of the shuffle once, as a whole, not of each of its moves.
    EXPECT_TRUE(observer.moves.empty());
    EXPECT_EQ(observer.rearranged, 1);
    // A move after the shuffle is told again.
    const Cell empty = board.findEmptypos();
    board.moveSquare(columnOf(empty) == 3 ? "right" : "left");
    EXPECT_EQ(observer.moves.size(), 1U);
    // The shuffle used exactly 250 draws: a second generator skipped by 250 agrees.
    ShuffleRandom skipped;
    for (int i = 0; i < kShuffleMoves; ++i) {
        (void)skipped.next();
    }
    EXPECT_EQ(random.next(), skipped.next());
}

// Every run of the game deals the same series of boards.
TEST_F(NewGame, FirstThreeBoardsOfEveryRun) {
    ShuffleRandom random;
    for (const auto& cells : testing::kFirstBoards) {
        board.resetHome();
        board.shuffle(random);
        EXPECT_EQ(cellsOf(board), cells);
    }
}

}  // namespace
}  // namespace tavlora::board
