// Core figures: a whole New Game, one move, and reading a full score field.

#include <benchmark/benchmark.h>

#include <string>

#include "board/board.h"
#include "timetext/time_text.h"

namespace {

using tavlora::board::Board;

// Reset and 250 shuffle moves, every slide stepped one twip at a time.
void BM_NewGame(benchmark::State& state) {
    Board board;
    board.initialise();
    tavlora::board::ShuffleRandom random;
    for (auto _ : state) {
        board.resetHome();
        board.shuffle(random);
        benchmark::DoNotOptimize(board.tile(1).Left);
    }
}
BENCHMARK(BM_NewGame)->Unit(benchmark::kMicrosecond);

// One horizontal move (615 steps) and its way back, halved by the counter.
void BM_Move(benchmark::State& state) {
    Board board;
    board.initialise();
    for (auto _ : state) {
        board.moveSquare("right");
        board.moveSquare("left");
        benchmark::DoNotOptimize(board.tile(15).Left);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_Move);

void BM_FormatTimeIntoSeconds(benchmark::State& state) {
    const std::string field = "100000 hrs 59 min 59 sec ";  // 25 characters
    for (auto _ : state) {
        benchmark::DoNotOptimize(tavlora::timetext::formatTimeIntoSeconds(field));
    }
}
BENCHMARK(BM_FormatTimeIntoSeconds);

}  // namespace
