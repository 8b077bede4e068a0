/*
 * Builds the texts that depend on the board, a row or a file name, as new strings made from the
 * arguments alone. Tile and empty-cell names share one helper for their place, so both count rows
 * and columns alike. The board's description turns the tile-to-cell lookup round first, then reads
 * the cells row by row.
 */
#include "game/texts.h"

#include <array>

namespace tavlora::game::texts {

namespace {

// "row 2, column 3"
std::string rowAndColumn(board::Cell cell) {
    // The board's rows and columns count from 0 here, the spoken ones from 1.
    return "row " + std::to_string(board::rowOf(cell) + 1) + ", column " +
           std::to_string(board::columnOf(cell) + 1);
}

}  // namespace

std::string notATable(std::string_view fileName, std::string_view why) {
    std::string text = "The file ";
    // The reason has to end its own sentence: only a space parts it from the next one.
    text.append(fileName).append(" is not a high-score table of the game: ").append(why);
    return text.append(" Nothing was loaded: the table keeps its times.");
}

std::string rowLabel(int row) {
    return std::to_string(row) + ".";
}

std::string tileName(board::TileIndex tile, board::Cell cell) {
    return std::to_string(tile) + ", " + rowAndColumn(cell);
}

std::string emptyCellName(board::Cell cell) {
    return "Empty, " + rowAndColumn(cell);
}

std::string boardDescription(const board::Board& board) {
    // What stands on each cell, as the tags say; a cell no tag names is empty.
    std::array<board::TileIndex, board::kLastCell + 1> onCell{};
    for (board::TileIndex i = 1; i <= board::kTileCount; ++i) {
        const board::Cell c = board.cellOf(i);
        // Cell 0 means the tile stands on no cell, so it goes unmentioned.
        if (c != 0) {
            onCell[static_cast<std::size_t>(c)] = i;
        }
    }
    std::string description;
    for (int row = 0; row < 4; ++row) {
        description += row == 0 ? "Row " : " Row ";
        description += std::to_string(row + 1);
        description += ": ";
        for (int column = 0; column < 4; ++column) {
            // Cells are numbered from 1, row by row: row 1 and column 2, counted from 0, give cell
            // 7.
            const board::TileIndex tile = onCell[static_cast<std::size_t>(row * 4 + column + 1)];
            description += column == 0 ? "" : ", ";
            description += tile == 0 ? std::string("empty") : std::to_string(tile);
        }
        description += ".";
    }
    return description;
}

std::string placeNameBox(int row) {
    return "Place " + std::to_string(row) + " name";
}

std::string placeTimeBox(int row) {
    return "Place " + std::to_string(row) + " time";
}

std::string tileCaption(board::TileIndex tile) {
    std::string caption = std::to_string(tile);
    if (caption.size() < 2) {
        caption.insert(caption.begin(), ' ');
    }
    return caption;
}

}  // namespace tavlora::game::texts
