#pragma once

#include <string>

namespace tavlora::game {

// The way a key asks a tile to travel: the arrows' four, or none for any other key (which moves
// nothing but still swishes).
enum class Direction { None, Left, Up, Right, Down };

// The board's direction word: "left", "up", "right", "down", or the empty text for None.
const std::string& wordOf(Direction direction);

}  // namespace tavlora::game
