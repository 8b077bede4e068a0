/*
 * Tracks which tile stands on which cell by comparing strings: a tile is on cell n when its tag
 * equals entry n of the cell table. The constructor sets only places, so initialise() must fill
 * the table and tags before the lookups can tell cells apart. Each lookup scans the tags afresh,
 * so a changed tag needs no other bookkeeping, while placeOnCell() keeps tag and place in step.
 */
#include "board/board.h"

#include <stdexcept>

namespace tavlora::board {

Board::Board() {
    // A local table: positions_ stays empty until initialise(), and till then findEmptypos()
    // returns 0, as every empty entry matches an empty tag.
    const CellTable designed = makePositions();
    for (TileIndex i = 1; i <= kTileCount; ++i) {
        moveTo(tiles_[i], designed[i]);
    }
}

void Board::moveTo(Tile& tile, const std::string& coordinateText) {
    const CellPlace place = splitCoordinateText(coordinateText);
    tile.Top = place.top;
    tile.Left = place.left;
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
        // Right after initialise() tiles 1 to 15 cover cells 1 to 15, so the scan runs on to 16.
        if (free) {
            return i;
        }
    }
    return 0;
}

TileIndex Board::findSquare(Cell position) const {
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

bool Board::checkFinished() const {
    for (TileIndex i = 1; i <= kTileCount; ++i) {
        if (tiles_[i].Tag != positions_[i]) {
            return false;
        }
    }
    return true;
}

Cell Board::cellOf(TileIndex tile) const {
    const std::string& tag = this->tile(tile).Tag;
    if (tag.empty()) {
        return 0;  // before the table is filled, every cell's text is empty too
    }
    for (Cell c = kFirstCell; c <= kLastCell; ++c) {
        if (positions_[c] == tag) {
            return c;
        }
    }
    return 0;
}

void Board::placeOnCell(TileIndex tile, Cell cell) {
    if (cell < kFirstCell || cell > kLastCell) {
        throw std::out_of_range("cell " + std::to_string(cell) + " is not 1 to 16");
    }
    Tile& placed = this->tile(tile);
    // The table must be filled by now: an empty entry has no blank, and moveTo() would throw on
    // it.
    placed.Tag = positions_[cell];
    moveTo(placed, placed.Tag);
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
