// solving_keys [N]: prints, as X key names, the arrow keys that solve the N-th New Game of a run
// (default 1), for the tests that play the real program through the X server.

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "board/board.h"
#include "board/shuffle_random.h"

namespace {

struct MoveRecorder : tavlora::board::MoveObserver {
    void tileMoved(tavlora::board::TileIndex /*tile*/, tavlora::board::Cell from,
                   tavlora::board::Cell to) override {
        moves.emplace_back(from, to);
    }
    std::vector<std::pair<int, int>> moves;
};

}  // namespace

int main(int argc, char* argv[]) {
    const int game = argc > 1 ? std::atoi(argv[1]) : 1;
    tavlora::board::Board replay;
    replay.initialise();
    tavlora::board::ShuffleRandom random;
    MoveRecorder recorder;
    for (int i = 1; i <= game; ++i) {
        recorder.moves.clear();
        replay.setMoveObserver(i == game ? &recorder : nullptr);
        replay.resetHome();
        replay.shuffle(random);
    }
    // Each move undone, last first: the tile goes back the way it came.
    for (auto it = recorder.moves.rbegin(); it != recorder.moves.rend(); ++it) {
        const int travel = it->first - it->second;
        const char* key = travel == 1    ? "Right"
                          : travel == -1 ? "Left"
                          : travel == 4  ? "Down"
                                         : "Up";
        std::printf("%s\n", key);
    }
    return 0;
}
