// solving_keys [N]: prints, as X key names, the arrow keys that solve the N-th New Game of a run
// (default 1), for the tests that play the real program through the X server.
// solving_keys --board N K: prints the board that N-th game stands at after the first K of those
// keys, row by row as a screen reader is told it ("Row 1: 5, 1, empty, 3. Row 2: ...").

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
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
    const bool boardMode = argc > 1 && std::strcmp(argv[1], "--board") == 0;
    if (boardMode && argc != 4) {
        std::fprintf(stderr, "usage: solving_keys --board GAME KEYS\n");
        return 2;
    }
    const int game = boardMode ? std::atoi(argv[2]) : argc > 1 ? std::atoi(argv[1]) : 1;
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
    replay.setMoveObserver(nullptr);
    // Each move undone, last first: the tile goes back the way it came.
    int keysLeft = boardMode ? std::atoi(argv[3]) : -1;
    for (auto it = recorder.moves.rbegin(); it != recorder.moves.rend() && keysLeft != 0; ++it) {
        const int travel = it->first - it->second;
        const char* key = travel == 1    ? "Right"
                          : travel == -1 ? "Left"
                          : travel == 4  ? "Down"
                                         : "Up";
        if (boardMode) {
            std::string direction = key;
            direction[0] = static_cast<char>(direction[0] - 'A' + 'a');
            replay.moveSquare(direction);
            --keysLeft;
        } else {
            std::printf("%s\n", key);
        }
    }
    if (boardMode) {
        for (int row = 0; row < 4; ++row) {
            std::printf(row == 0 ? "Row %d:" : " Row %d:", row + 1);
            for (int column = 1; column <= 4; ++column) {
                const int tile = replay.findSquare(row * 4 + column);
                const std::string cell = tile == 0 ? "empty" : std::to_string(tile);
                std::printf(column == 4 ? " %s." : " %s,", cell.c_str());
            }
        }
        std::printf("\n");
    }
    return 0;
}
