#pragma once

#include "board/cells.h"
#include "board/tile.h"

namespace tavlora::game {

// The board as a front end draws it: the game tells it each move as the board makes it. Like
// every call of the front end, none throws.
class BoardDisplay {
public:
    // Every tile at its place in the board at once, glides cut short: New Game's reset and its
    // shuffle, whose moves are not shown one by one.
    virtual void showBoard() = 0;
    // A tile moved from the cell it left to the one the board has it on now: it glides there.
    virtual void showMove(board::TileIndex tile, board::Cell from) = 0;
    // Ends every glide at once: the next move starts from the board at rest.
    virtual void completeGlides() = 0;

protected:
    ~BoardDisplay() = default;
};

}  // namespace tavlora::game
