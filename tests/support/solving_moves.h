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
    board::Board replay;
    replay.initialise();
    board::ShuffleRandom random;
    // The cells each move of the last shuffle took a tile from and to: the shuffle's draws made
    // one by one, as New Game makes them, watching where the empty cell goes.
    std::vector<std::pair<board::Cell, board::Cell>> shuffled;
    for (int i = 1; i <= game; ++i) {
        shuffled.clear();
        replay.resetHome();
        for (int draw = 0; draw < board::kShuffleMoves; ++draw) {
            const std::string& direction = board::Board::shuffleDirection(random.next());
            const board::Cell emptyBefore = replay.findEmptypos();
            replay.moveSquare(direction);
            const board::Cell emptyAfter = replay.findEmptypos();
            if (emptyAfter != emptyBefore) {
                shuffled.emplace_back(emptyAfter, emptyBefore);
            }
        }
    }
    std::vector<std::string> moves;
    for (auto it = shuffled.rbegin(); it != shuffled.rend(); ++it) {
        const int travel = it->first - it->second;
        moves.emplace_back(travel == 1    ? "right"
                           : travel == -1 ? "left"
                           : travel == 4  ? "down"
                                          : "up");
    }
    return moves;
}

}  // namespace tavlora::testing
