#pragma once

// What only a test does to a game: give it the seconds that many ticks would have counted, so
// that a finish or a table entry is tried with any time without waiting for it.

#include <cstdint>

#include "game/game.h"

namespace tavlora::game {

struct GameSeam {
    static void setGametime(Game& game, std::int32_t seconds) { game.gametime_ = seconds; }
};

}  // namespace tavlora::game
