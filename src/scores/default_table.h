#pragma once

#include <string_view>

namespace tavlora::scores {

// The table the game ships with (highscores/highscores.dat, built in): what a missing or empty
// table file is made anew from.
std::string_view defaultTableBytes();

}  // namespace tavlora::scores
