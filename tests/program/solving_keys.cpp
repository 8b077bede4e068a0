// solving_keys [N]: prints, as X key names, the arrow keys that solve the N-th New Game of a run
// (default 1), for the tests that play the real program through the X server.
// solving_keys --board N K: prints the board that N-th game stands at after the first K of those
// keys, row by row as a screen reader is told it ("Row 1: 5, 1, empty, 3. Row 2: ...").

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "board/board.h"
#include "board/shuffle_random.h"
#include "solving_moves.h"

int main(int argc, char* argv[]) {
    const bool boardMode = argc > 1 && std::strcmp(argv[1], "--board") == 0;
    if (boardMode && argc != 4) {
        std::fprintf(stderr, "usage: solving_keys --board GAME KEYS\n");
        return 2;
    }
    const int game = boardMode ? std::atoi(argv[2]) : argc > 1 ? std::atoi(argv[1]) : 1;
    const std::vector<std::string> moves = tavlora::testing::solvingMoves(game);
    if (!boardMode) {
        for (std::string key : moves) {  // as X names the keys: "Left", "Up", ...
            key[0] = static_cast<char>(key[0] - 'a' + 'A');
            std::printf("%s\n", key.c_str());
        }
        return 0;
    }
    // The game's board after its shuffle, then after the first K of those moves.
    tavlora::board::Board replay;
    replay.initialise();
    tavlora::board::ShuffleRandom random;
    for (int i = 1; i <= game; ++i) {
        replay.resetHome();
        replay.shuffle(random);
    }
    const auto played = std::min<std::size_t>(moves.size(), std::strtoul(argv[3], nullptr, 10));
    for (std::size_t i = 0; i < played; ++i) {
        replay.moveSquare(moves[i]);
    }
    for (int row = 0; row < 4; ++row) {
        std::printf(row == 0 ? "Row %d:" : " Row %d:", row + 1);
        for (int column = 1; column <= 4; ++column) {
            const int tile = replay.findSquare(row * 4 + column);
            const std::string cell = tile == 0 ? "empty" : std::to_string(tile);
            std::printf(column == 4 ? " %s." : " %s,", cell.c_str());
        }
    }
    std::printf("\n");
    return 0;
}
