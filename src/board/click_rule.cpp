#include "board/click_rule.h"

#include <cstdlib>

namespace tavlora::board {

ClickMoves movesForClick(Cell clicked, Cell empty) {
    const auto onBoard = [](Cell c) { return c >= kFirstCell && c <= kLastCell; };
    if (!onBoard(clicked) || !onBoard(empty) || clicked == empty) {
        return {};
    }
    const int row = (clicked - 1) / 4;
    const int column = (clicked - 1) % 4;
    if (row == (empty - 1) / 4) {
        return {clicked < empty ? "right" : "left", std::abs(clicked - empty)};
    }
    if (column == (empty - 1) % 4) {
        return {clicked < empty ? "down" : "up", std::abs(clicked - empty) / 4};
    }
    return {};
}

}  // namespace tavlora::board
