/*
 * Compares the names the board gives now with those last told, and returns only the differences
 * while remembering the new ones. The first update therefore returns a name for each tile that
 * stands on a cell.
 */
#include "game/view/board_names.h"

#include "game/texts.h"

namespace tavlora::game {

BoardNames::Changes BoardNames::update(const board::Board& board) {
    Changes changes;
    for (board::TileIndex tile = 1; tile <= board::kTileCount; ++tile) {
        const board::Cell cell = board.cellOf(tile);
        if (cell == 0) {
            continue;  // a tile on no cell is named by nothing new
        }
        std::string name = texts::tileName(tile, cell);
        std::string& told = tiles_[static_cast<std::size_t>(tile)];
        if (name != told) {
            // Copied before the move below, which may leave the local string empty.
            told = name;
            changes.tiles.emplace_back(tile, std::move(name));
        }
    }
    std::string description = texts::boardDescription(board);
    if (description != description_) {
        description_ = description;
        changes.description = std::move(description);
    }
    const board::Cell empty = board.findEmptypos();
    // With no empty cell, the last cell and name are kept, so its return to the same cell reports
    // no change.
    if (empty != 0) {
        if (empty != emptyCell_) {
            emptyCell_ = empty;
            changes.emptyCell = empty;
        }
        std::string name = texts::emptyCellName(empty);
        if (name != emptyCellName_) {
            emptyCellName_ = name;
            changes.emptyCellName = std::move(name);
        }
    }
    return changes;
}

}  // namespace tavlora::game
