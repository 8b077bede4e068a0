#include "board/board.h"

#include <stdexcept>

namespace tavlora::board {

Board::Board() {
    const CellTable designed = makePositions();
    for (TileIndex i = 1; i <= kTileCount; ++i) {
        const CellPlace place = splitCoordinateText(designed[i]);
        tiles_[i].Top = place.top;
        tiles_[i].Left = place.left;
    }
}

void Board::initialise() {
    positions_ = makePositions();
    for (TileIndex i = 1; i <= kTileCount; ++i) {
        tiles_[i].Tag = positions_[i];
    }
}

Cell Board::findEmptypos() const {
    for (Cell i = kFirstCell; i <= kLastCell; ++i) {
        bool free = true;
        for (TileIndex j = 1; j <= kTileCount; ++j) {
            if (positions_[i] == tiles_[j].Tag) {
                free = false;
                break;
            }
        }
        if (free) {
            return i;
        }
    }
    return 0;
}

TileIndex Board::findSquare(const Cell& position) const {
    TileIndex result = 0;
    if (position < 0 || position > kLastCell) {
        return result;  // no cell there, so no tile stands on it
    }
    for (TileIndex i = 1; i <= kTileCount; ++i) {
        if (positions_[position] == tiles_[i].Tag) {
            result = i;  // no early exit: with duplicate tags the highest index wins
        }
    }
    return result;
}

std::int16_t Board::checkFinished() const {
    std::int16_t result = kTrue;
    for (TileIndex i = 1; i <= kTileCount; ++i) {
        if (tiles_[i].Tag != positions_[i]) {
            result = kFalse;
            break;
        }
    }
    return result;
}

Tile& Board::tile(TileIndex i) {
    if (i < 1 || i > kTileCount) {
        throw std::out_of_range("tile index " + std::to_string(i) + " is not 1 to 15");
    }
    return tiles_[i];
}

const Tile& Board::tile(TileIndex i) const {
    if (i < 1 || i > kTileCount) {
        throw std::out_of_range("tile index " + std::to_string(i) + " is not 1 to 15");
    }
    return tiles_[i];
}

}  // namespace tavlora::board
