#pragma once

#include <filesystem>
#include <optional>

namespace tavlora::platform {

// The folder that holds the running program, where its sound/ and highscores/ folders stand, as
// the file system names it (a name in no code page survives); nothing when the system cannot tell
// or is one this does not know (the working folder is never taken in its place).
std::optional<std::filesystem::path> runningProgramFolder();

}  // namespace tavlora::platform
