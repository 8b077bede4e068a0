#pragma once

#include "board/cells.h"
#include "board/tile.h"

namespace tavlora::board {

// Told of every tile that moved, once its slide has ended and its tag names the new cell, so that
// the window can show the glide from one cell to the other; and of New Game's reset and shuffle,
// each once as a whole, whose tiles jump to their places.
class MoveObserver {
public:
    virtual ~MoveObserver() = default;
    virtual void tileMoved(TileIndex tile, Cell from, Cell to) = 0;
    virtual void boardRearranged() = 0;
};

}  // namespace tavlora::board
