#pragma once

#include <string>

#include "board/cells.h"

namespace tavlora::board {

// What a click on a cell asks of the board: the moves the matching arrow presses would make.
struct ClickMoves {
    std::string direction;  // "left", "up", "right" or "down"; empty when nothing moves
    int moves = 0;          // the tiles between the cell and the empty one, the clicked included
};

// A click on a cell in the empty cell's row or column slides the tiles from the empty cell up to
// the clicked one toward it, nearest first; a click anywhere else, or on the empty cell, moves
// nothing. Cells outside 1 to 16 move nothing.
ClickMoves movesForClick(Cell clicked, Cell empty);

}  // namespace tavlora::board
