#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "scores/table_location.h"

namespace tavlora::windows {

// This player's own folder for the game, %APPDATA%\Tavlora. Throws std::runtime_error naming
// the known folder and Windows' reason when it cannot be found.
std::filesystem::path playerFolder();

// Where this player's table lives, as on Linux: beside the program whenever the player may
// write it there, else the player's own copy in the folder playerFolder gives, made the first
// time from the table beside the program. playerFolder is called only for the player's own
// copy: finding the folder loads the shell's libraries, which a game whose table is beside it
// never needs.
scores::TableLocation tableForThisPlayer(
    const std::filesystem::path& programFolder,
    const std::function<std::filesystem::path()>& playerFolder);

}  // namespace tavlora::windows
