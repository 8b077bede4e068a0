// A click on a cell, given the empty cell: which way and how many moves, as the arrows would.

#include <gtest/gtest.h>

#include "board/click_rule.h"
#include "board_test_support.h"

namespace tavlora::board {
namespace {

struct ClickCase {
    Cell clicked;
    Cell empty;
    const char* direction;
    int moves;
};

class ClickRuleTest : public ::testing::TestWithParam<ClickCase> {};

TEST_P(ClickRuleTest, GivesTheArrowMovesForTheClick) {
    const ClickCase& c = GetParam();
    const ClickMoves got = movesForClick(c.clicked, c.empty);
    EXPECT_EQ(got.direction, c.direction);
    EXPECT_EQ(got.moves, c.moves);
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, ClickRuleTest,
    ::testing::Values(
        // the same row: the tiles slide toward the empty cell
        ClickCase{15, 16, "right", 1}, ClickCase{13, 16, "right", 3}, ClickCase{2, 1, "left", 1},
        ClickCase{4, 1, "left", 3}, ClickCase{6, 7, "right", 1},
        // the same column
        ClickCase{12, 16, "down", 1}, ClickCase{4, 16, "down", 3}, ClickCase{5, 1, "up", 1},
        ClickCase{13, 1, "up", 3}, ClickCase{7, 11, "down", 1},
        // rows are not joined at their ends: cell 4 and cell 5 are not neighbours
        ClickCase{5, 4, "", 0}, ClickCase{4, 5, "", 0}, ClickCase{8, 9, "", 0},
        // not in line, the empty cell itself, cells that are not on the board
        ClickCase{6, 1, "", 0}, ClickCase{16, 1, "", 0}, ClickCase{7, 7, "", 0},
        ClickCase{0, 1, "", 0}, ClickCase{17, 16, "", 0}, ClickCase{1, 0, "", 0},
        ClickCase{-3, 1, "", 0}));

// The rule's moves, made on a board, bring the clicked tile onto the empty cell's side: the cell
// it was on becomes the empty one.
TEST(ClickRule, ItsMovesEmptyTheClickedCell) {
    for (Cell empty = kFirstCell; empty <= kLastCell; ++empty) {
        for (Cell clicked = kFirstCell; clicked <= kLastCell; ++clicked) {
            WiredBoard wired;
            std::vector<Cell> cells;
            for (Cell c = kFirstCell; c <= kLastCell; ++c) {
                if (c != empty) {
                    cells.push_back(c);
                }
            }
            wired.arrange(cells);
            const ClickMoves click = movesForClick(clicked, empty);
            for (int i = 0; i < click.moves; ++i) {
                wired.board.moveSquare(click.direction);
            }
            const Cell emptyAfter = click.moves > 0 ? clicked : empty;
            EXPECT_EQ(wired.board.findEmptypos(), emptyAfter)
                << "clicked " << clicked << ", empty " << empty;
        }
    }
}

TEST(BoardPlacing, TheCellOfATileAndPuttingItOnAnother) {
    WiredBoard wired;
    Board& board = wired.board;
    EXPECT_EQ(board.cellOf(7), 7);
    board.placeOnCell(7, 16);
    EXPECT_EQ(board.cellOf(7), 16);
    EXPECT_EQ(board.tile(7).Tag, board.positions()[16]);
    const CellPlace place = splitCoordinateText(board.positions()[16]);
    EXPECT_EQ(board.tile(7).Left, place.left);
    EXPECT_EQ(board.tile(7).Top, place.top);
    EXPECT_EQ(board.findEmptypos(), 7);
    EXPECT_THROW(board.placeOnCell(7, 17), std::out_of_range);
    EXPECT_THROW(board.placeOnCell(7, 0), std::out_of_range);

    Board unfilled;  // tags not set yet: on no cell
    EXPECT_EQ(unfilled.cellOf(1), 0);
}

}  // namespace
}  // namespace tavlora::board
