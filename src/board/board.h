#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "board/cells.h"
#include "board/move_observer.h"
#include "board/shuffle_random.h"
#include "board/swish_sound.h"
#include "board/tile.h"

namespace tavlora::board {

// Moves per New Game shuffle.
constexpr int kShuffleMoves = 250;

// The board: the cell table and the fifteen tiles. All board state is in the tiles' tags and
// places; the empty cell and the tile on a cell are worked out from the tags each time.
class Board {
public:
    // Tiles at their designed places (tile i on cell i), tags still empty, table not yet filled.
    Board();

    // Fills the cell table and tags every tile with its home cell. Nothing moves.
    void initialise();

    // Lowest-numbered cell that no tile's tag names; 0 when every cell is covered.
    [[nodiscard]] Cell findEmptypos() const;
    // Highest-indexed tile whose tag names the cell; 0 when none does.
    [[nodiscard]] TileIndex findSquare(Cell position) const;
    // True when every tile's tag is its home cell's text.
    [[nodiscard]] bool checkFinished() const;
    // The cell a tile's tag names; 0 when it names none (a tag not yet set).
    [[nodiscard]] Cell cellOf(TileIndex tile) const;
    // Puts a tile on a cell of the filled table: its tag and its place both.
    void placeOnCell(TileIndex tile, Cell cell);

    // Slides the neighbour of the empty cell that travels in the direction ("left", "up",
    // "right", "down") into it. A blocked move changes nothing and is silent; any other word
    // moves nothing but still asks for the swish sound.
    void moveSquare(const std::string& direction);

    // The slide: the tile's Left (left/right) or Top (up/down) becomes the destination, where
    // its one-twip steps end. delaytime is the original's argument, which moveSquare passes as 1
    // and no step ever used; it stays so that every caller keeps the original's call.
    void slide(int delaytime, const std::string& direction, TileIndex square,
               std::int16_t destination_position);

    // New Game, step by step: every tile jumps to its home cell, no slide, no sound; the
    // observer is told once, when all are home.
    void resetHome();
    // New Game's shuffle: kShuffleMoves draws, each a moveSquare of the drawn direction. The
    // observer is told once, at the end, not of each move.
    void shuffle(ShuffleRandom& random);

    // The direction word of shuffle draw r: floor(r * 4) picks left, up, right or down; a value
    // outside [0, 1) gives the empty text, no move.
    static const std::string& shuffleDirection(float r);

    [[nodiscard]] const CellTable& positions() const { return positions_; }
    // Tile i, 1 to 15. Tests may give any tile any tag or place.
    Tile& tile(TileIndex i);
    [[nodiscard]] const Tile& tile(TileIndex i) const;

    // Either may be null. The board does not own them.
    void setSwishSound(SwishSound* sound) { sound_ = sound; }
    void setMoveObserver(MoveObserver* observer) { observer_ = observer; }

private:
    // A tile's Left and Top to the place a coordinate text gives.
    static void moveTo(Tile& tile, const std::string& coordinateText);

    CellTable positions_;
    std::array<Tile, kTileCount + 1> tiles_;  // element 0 unused: tiles are indexed from 1
    SwishSound* sound_ = nullptr;
    MoveObserver* observer_ = nullptr;
    bool shuffling_ = false;  // the shuffle's moves are not told one by one
};

}  // namespace tavlora::board
