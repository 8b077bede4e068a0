// A move: the tile beside the empty cell slides into it, takes the empty cell's tag, and the
// swish sound is asked for.

#include <array>

#include "board/board.h"

namespace tavlora::board {

// The slide's one-twip steps run to their end inside the move, with nothing drawn or read
// between them, and every one of them ends on the destination: a tile that whole steps would
// bring there lands on it exactly (whole twips are exact in single precision), and one they never
// would (placed beyond it, off the twip grid, too far out for a step to change a float) is put
// there. So the tile is put on its destination at once; the glide a player sees is drawn above
// the board, after the move.
void Board::slide(int /*delaytime*/, const std::string& direction, TileIndex square,
                  std::int16_t destination_position) {
    Tile& moving = tile(square);
    const auto target = static_cast<float>(destination_position);
    if (direction == "right" || direction == "left") {
        moving.Left = target;
    }
    if (direction == "down" || direction == "up") {
        moving.Top = target;
    }
}

namespace {

// The four direction words: where the moving tile stands relative to the empty cell, which
// coordinate slides, and when there is no such neighbour.
struct DirectionRule {
    const char* word;
    int sourceOffset;
    bool horizontal;
    bool (*blocked)(Cell empty);
};

constexpr std::array<DirectionRule, 4> kRules{{
    {"left", +1, true, [](Cell e) { return columnOf(e) == 3; }},
    {"right", -1, true, [](Cell e) { return columnOf(e) == 0; }},
    {"down", -4, false, [](Cell e) { return rowOf(e) == 0; }},
    {"up", +4, false, [](Cell e) { return rowOf(e) == 3; }},
}};

}  // namespace

void Board::moveSquare(const std::string& direction) {
    const Cell e = findEmptypos();
    for (const DirectionRule& rule : kRules) {
        if (direction != rule.word) {
            continue;
        }
        // With fifteen tiles on sixteen cells some cell is always free; e is 0 only before the
        // table is filled, when there is nowhere to slide to.
        if (e == 0 || rule.blocked(e)) {
            return;
        }
        const auto source = static_cast<Cell>(e + rule.sourceOffset);
        const TileIndex t = findSquare(source);
        if (t == 0) {
            return;  // only on a board with a duplicated tag: nothing stands there to move
        }
        const CellPlace place = splitCoordinateText(positions_[e]);
        slide(1, direction, t, rule.horizontal ? place.left : place.top);
        tiles_[t].Tag = positions_[e];
        if (observer_ != nullptr && !shuffling_) {
            observer_->tileMoved(t, source, e);
        }
        break;
    }
    if (sound_ != nullptr) {
        sound_->requestSwish();
    }
}

}  // namespace tavlora::board
