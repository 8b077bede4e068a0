#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tavlora::board {

// A cell of the 4x4 board, 1 to 16 in reading order (cells 1 to 4 are the top row).
using Cell = std::int16_t;

constexpr Cell kFirstCell = 1;
constexpr Cell kLastCell = 16;

// A cell's row and column, 0 to 3 from the top left.
constexpr int rowOf(Cell cell) {
    return (cell - 1) / 4;
}
constexpr int columnOf(Cell cell) {
    return (cell - 1) % 4;
}

// The cell table: entry n is the coordinate text "Top Left" (twips) of cell n. Entry 0 is never
// set and never used, so that cell numbers index it directly.
using CellTable = std::array<std::string, 17>;

// The table the board is laid out on: rows 600 twips apart from Top 45, columns 615 twips apart
// from Left 30.
CellTable makePositions();

// The two whole numbers of a coordinate text, read as 16-bit integers.
struct CellPlace {
    std::int16_t top = 0;
    std::int16_t left = 0;
};

// Splits a coordinate text at its blank. The texts of the cell table always split cleanly; any
// other text throws std::invalid_argument naming it.
CellPlace splitCoordinateText(const std::string& text);

}  // namespace tavlora::board
