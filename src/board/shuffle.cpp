// New Game's part of the board: every tile home, then 250 random moves.

#include <array>

#include "board/board.h"

namespace tavlora::board {

void Board::resetHome() {
    for (TileIndex i = 1; i <= kTileCount; ++i) {
        placeOnCell(i, i);
    }
    if (observer_ != nullptr) {
        observer_->boardRearranged();
    }
}

const std::string& Board::shuffleDirection(float r) {
    static const std::array<std::string, 4> kWords{"left", "up", "right", "down"};
    static const std::string kNoMove;
    if (!(r >= 0.0F && r < 1.0F)) {
        return kNoMove;  // cannot come from the shuffle's generator
    }
    // r * 4 is exact in single precision; the fraction is dropped.
    const auto k = static_cast<std::size_t>(r * 4.0F);
    return kWords[k];
}

void Board::shuffle(ShuffleRandom& random) {
    shuffling_ = true;
    for (std::int16_t step = 1; step <= kShuffleMoves; ++step) {
        const std::string& direction = shuffleDirection(random.next());
        if (!direction.empty()) {
            moveSquare(direction);
        }
    }
    shuffling_ = false;
    if (observer_ != nullptr) {
        observer_->boardRearranged();
    }
}

}  // namespace tavlora::board
