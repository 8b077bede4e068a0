// The three lookups work from the tiles' tags alone, including on boards no move can make.

#include <gtest/gtest.h>

#include "board/board.h"

namespace tavlora::board {
namespace {

// Each test starts from the home layout. The tag helper changes a tile's Tag and leaves Left and
// Top alone, so a test can put two tiles on one cell or let tag and place disagree.
class BoardLookups : public ::testing::Test {
protected:
    void SetUp() override { board.initialise(); }
    void tag(TileIndex tile, Cell cell) { board.tile(tile).Tag = board.positions()[cell]; }

    Board board;
};

// Cells count along the rows, four to a row: cell 7 is the third of the second row, hence top 645
// and left 1260. The table is indexed from 1, the expected list from 0.
TEST(CellTable, HoldsTopThenLeftForEveryCell) {
    const CellTable positions = makePositions();
    EXPECT_TRUE(positions[0].empty());
    const char* expected[] = {"45 30",   "45 645",   "45 1260",   "45 1875",
                              "645 30",  "645 645",  "645 1260",  "645 1875",
                              "1245 30", "1245 645", "1245 1260", "1245 1875",
                              "1845 30", "1845 645", "1845 1260", "1845 1875"};
    for (int cell = 1; cell <= 16; ++cell) {
        EXPECT_EQ(positions[cell], expected[cell - 1]) << "cell " << cell;
    }
}

TEST(CellTable, SplitsCoordinateTextsAndRejectsOthers) {
    EXPECT_EQ(splitCoordinateText("1845 1875").top, 1845);
    EXPECT_EQ(splitCoordinateText("1845 1875").left, 1875);
    // One blank must part the two numbers and nothing may surround them. The last text has the
    // right shape, but its first number is too large to be accepted.
    for (const char* bad : {"", "45", "45  30", "45 x", " 45 30", "45 30 ", "99999 1"}) {
        EXPECT_THROW(splitCoordinateText(bad), std::invalid_argument) << '"' << bad << '"';
    }
}

TEST(Board, BeforeLoadingTilesStandAtTheirDesignedPlacesWithEmptyTags) {
    // Places are there from construction, while tags stay empty until initialise fills them.
    const Board fresh;
    EXPECT_EQ(fresh.tile(1).Left, 30.0F);
    EXPECT_EQ(fresh.tile(1).Top, 45.0F);
    EXPECT_EQ(fresh.tile(15).Left, 1260.0F);
    EXPECT_EQ(fresh.tile(15).Top, 1845.0F);
    EXPECT_TRUE(fresh.tile(7).Tag.empty());
    EXPECT_THROW((void)fresh.tile(0), std::out_of_range);
    EXPECT_THROW((void)fresh.tile(16), std::out_of_range);
}

TEST_F(BoardLookups, HomeLayoutAfterLoading) {
    EXPECT_EQ(board.findEmptypos(), 16);
    for (Cell cell = 1; cell <= 15; ++cell) {
        EXPECT_EQ(board.findSquare(cell), cell);
        EXPECT_EQ(board.tile(cell).Tag, board.positions()[cell]);
    }
    // 0 means that no tile stands on the cell; tile numbers start at 1.
    EXPECT_EQ(board.findSquare(16), 0);
    EXPECT_TRUE(board.checkFinished());
}

TEST_F(BoardLookups, TileFifteenOnCellSixteen) {
    tag(15, 16);
    EXPECT_EQ(board.findEmptypos(), 15);
    EXPECT_EQ(board.findSquare(16), 15);
    EXPECT_EQ(board.findSquare(15), 0);
    EXPECT_FALSE(board.checkFinished());
}

// Cell 16 is empty here just as on a solved board, so the empty cell alone cannot tell that a game
// is finished.
TEST_F(BoardLookups, ExchangedTilesAreNotFinishedAndLeaveSixteenEmpty) {
    tag(1, 2);
    tag(2, 1);
    EXPECT_FALSE(board.checkFinished());
    EXPECT_EQ(board.findEmptypos(), 16);
    EXPECT_EQ(board.findSquare(1), 2);
    EXPECT_EQ(board.findSquare(2), 1);
}

TEST_F(BoardLookups, OnlyTagsCountNotPlaces) {
    board.tile(5).Left = 900.5F;
    board.tile(5).Top = -3.0F;
    EXPECT_EQ(board.findEmptypos(), 16);
    EXPECT_EQ(board.findSquare(5), 5);
    EXPECT_TRUE(board.checkFinished());
}

TEST_F(BoardLookups, DuplicatedTagHighestIndexWinsAndLowestFreeCellIsEmpty) {
    tag(3, 7);  // tiles 3 and 7 both on cell 7: cells 3 and 16 are free
    EXPECT_EQ(board.findSquare(7), 7);
    EXPECT_EQ(board.findEmptypos(), 3);
    // Tiles 3, 7 and 9 now share cell 7, and the answer moves from 7 to 9.
    tag(9, 7);
    EXPECT_EQ(board.findSquare(7), 9);
    EXPECT_FALSE(board.checkFinished());
}

TEST_F(BoardLookups, TagsThatOnlyLookLikeCellsMatchNothing) {
    // Tags are compared as exact text, not as numbers. With tile 1 matching nothing, cells 1 and
    // 16 are both free, and the lower one is reported.
    for (const char* tagText : {"45  30", "045 30", "45 30 ", "45\t30", ""}) {
        board.initialise();
        board.tile(1).Tag = tagText;
        EXPECT_EQ(board.findEmptypos(), 1) << '"' << tagText << '"';
        EXPECT_EQ(board.findSquare(1), 0);
        EXPECT_FALSE(board.checkFinished());
    }
}

TEST_F(BoardLookups, EveryCellCoveredGivesNoEmptyCellAndFindSquareIgnoresBadCells) {
    Board unloaded;  // tags and table entries all empty: every cell "taken"
    EXPECT_EQ(unloaded.findEmptypos(), 0);
    EXPECT_EQ(board.findSquare(0), 0);  // entry 0 is unused and matches no tile
    EXPECT_EQ(board.findSquare(17), 0);
    EXPECT_EQ(board.findSquare(-1), 0);
}

}  // namespace
}  // namespace tavlora::board
