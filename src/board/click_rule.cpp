/*
 * Turns a clicked cell and the empty one into a direction and a repeat count.
 */
#include "board/click_rule.h"

#include <cstdlib>

namespace tavlora::board {

ClickMoves movesForClick(Cell clicked, Cell empty) {
    const auto onBoard = [](Cell c) { return c >= kFirstCell && c <= kLastCell; };
    if (!onBoard(clicked) || !onBoard(empty) || clicked == empty) {
        return {};
    }
    if (rowOf(clicked) == rowOf(empty)) {
        return {clicked < empty ? "right" : "left", std::abs(clicked - empty)};
    }
    if (columnOf(clicked) == columnOf(empty)) {
        // Cells in one column differ by multiples of 4: clicked 2, empty 14 gives "down", 12 / 4 =
        // 3.
        return {clicked < empty ? "down" : "up", std::abs(clicked - empty) / 4};
    }
    return {};
}

}  // namespace tavlora::board
