#pragma once

// The moves that solve the N-th New Game of a run, in the board's own words ("left", "up",
// "right", "down", as its arrow keys name them): the run's shuffles replayed, the last one's
// moves undone, last first, each tile going back the way it came. Shared by the UI tests and
// the tool that plays the real program.

#include <string>
#include <utility>
#include <vector>

#include "board/board.h"
#include "board/shuffle_random.h"

namespace tavlora::testing {

inline std::vector<std::string> solvingMoves(int game) {
    struct MoveRecorder : board::MoveObserver {
        void tileMoved(board::TileIndex /*tile*/, board::Cell from, board::Cell to) override {
            moves.emplace_back(from, to);
        }
        std::vector<std::pair<board::Cell, board::Cell>> moves;
    };
    board::Board replay;
    replay.initialise();
    board::ShuffleRandom random;
    MoveRecorder recorder;
    for (int i = 1; i <= game; ++i) {
        recorder.moves.clear();
        replay.setMoveObserver(i == game ? &recorder : nullptr);
        replay.resetHome();
        replay.shuffle(random);
    }
    std::vector<std::string> moves;
    for (auto it = recorder.moves.rbegin(); it != recorder.moves.rend(); ++it) {
        const int travel = it->first - it->second;
        moves.emplace_back(travel == 1    ? "right"
                           : travel == -1 ? "left"
                           : travel == 4  ? "down"
                                          : "up");
    }
    return moves;
}

}  // namespace tavlora::testing
