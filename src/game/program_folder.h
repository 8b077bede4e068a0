#pragma once

#include <filesystem>
#include <optional>

namespace tavlora::game {

// The folder that holds the running program, where its sound/ and highscores/ folders stand, as
// the file system names it (a name in no code page survives); nothing when the system cannot tell
// or is one this does not know (the working folder is never taken in its place).
std::optional<std::filesystem::path> runningProgramFolder();

// The swish's sound file in a folder laid out as the program's: <folder>/sound/swish.wav.
std::filesystem::path swishSoundIn(const std::filesystem::path& folder);

}  // namespace tavlora::game
