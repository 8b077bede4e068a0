#pragma once

#include <filesystem>

namespace tavlora::windows {

// This player's own folder for the game, %APPDATA%\Tavlora: where the player's own table lives
// when the one beside the program may not be written (scores::tableForThisPlayer). Throws
// std::runtime_error naming the known folder and Windows' reason when it cannot be found.
std::filesystem::path playerFolder();

}  // namespace tavlora::windows
