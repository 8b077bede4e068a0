#pragma once

#include <vector>

#include "board/board.h"

namespace tavlora::board {

// Counts the swish requests the board makes.
struct CountingSound : SwishSound {
    void requestSwish() override { ++requests; }
    int requests = 0;
};

// Records every move the board reports.
struct RecordingObserver : MoveObserver {
    struct Move {
        TileIndex tile;
        Cell from;
        Cell to;
        bool operator==(const Move&) const = default;
    };
    void tileMoved(TileIndex tile, Cell from, Cell to) override {
        moves.push_back({tile, from, to});
    }
    void boardRearranged() override { ++rearranged; }
    std::vector<Move> moves;
    int rearranged = 0;  // New Game's reset and shuffle, each told once
};

// A loaded board wired to a counting sound and a recording observer.
struct WiredBoard {
    WiredBoard() {
        board.initialise();
        board.setSwishSound(&sound);
        board.setMoveObserver(&observer);
    }
    // Puts every tile on the cells given (cells[i - 1] for tile i), tags and places alike.
    void arrange(const std::vector<Cell>& cells) {
        for (TileIndex i = 1; i <= kTileCount; ++i) {
            board.placeOnCell(i, cells[i - 1]);
        }
    }

    Board board;
    CountingSound sound;
    RecordingObserver observer;
};

}  // namespace tavlora::board
