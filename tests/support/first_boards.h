#pragma once

#include <array>
#include <vector>

#include "board/cells.h"

namespace tavlora::testing {

// Every run of the game deals the same series of boards. The first three, as the cell each tile
// stands on, tile 1 first.
inline const std::array<std::vector<board::Cell>, 3> kFirstBoards{{
    {1, 7, 8, 3, 5, 6, 2, 16, 4, 11, 15, 12, 9, 14, 13},
    {1, 2, 3, 4, 11, 7, 13, 6, 10, 5, 15, 16, 14, 8, 9},
    {1, 11, 2, 3, 6, 16, 14, 4, 5, 13, 8, 12, 9, 10, 15},
}};

}  // namespace tavlora::testing
