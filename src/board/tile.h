#pragma once

#include <cstdint>
#include <string>

namespace tavlora::board {

// Index of a tile, 1 to 15; tile i shows the number i. 0 means "no tile".
using TileIndex = std::int16_t;

constexpr TileIndex kTileCount = 15;

// One numbered tile. Its cell is its tag, the coordinate text of the cell it stands on; Left and
// Top are its place in twips, in single precision as the original kept them; a slide ends with
// them exactly on the destination's whole twips.
struct Tile {
    std::string Tag;
    float Left = 0.0F;
    float Top = 0.0F;
};

}  // namespace tavlora::board
