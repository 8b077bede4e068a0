#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "board/board.h"

namespace tavlora::game {

// What screen readers are told of the board, kept by every front end alike: each tile's name
// ("7, row 2, column 3"), the empty cell's and its place, and the board's rows as its
// description. A name is told again only when it changed, so that a screen reader speaks of
// what moved and not of the whole board.
class BoardNames {
public:
    // What changed since the last update, to be told.
    struct Changes {
        std::vector<std::pair<board::TileIndex, std::string>> tiles;
        std::optional<std::string> emptyCellName;
        // The cell the empty cell stands on, when it moved.
        std::optional<board::Cell> emptyCell;
        std::optional<std::string> description;

        [[nodiscard]] bool none() const {
            return tiles.empty() && !emptyCellName && !emptyCell && !description;
        }
    };

    [[nodiscard]] Changes update(const board::Board& board);

private:
    std::array<std::string, board::kTileCount + 1> tiles_{};  // element 0 unused
    std::string emptyCellName_;
    board::Cell emptyCell_ = 0;
    std::string description_;
};

}  // namespace tavlora::game
