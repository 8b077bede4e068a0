#pragma once

#include <filesystem>

namespace tavlora::game {

// The swish's sound file in a folder laid out as the program's: <folder>/sound/swish.wav.
std::filesystem::path swishSoundIn(const std::filesystem::path& folder);

}  // namespace tavlora::game
