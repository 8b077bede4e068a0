/*
 * Builds the path to the swish's sound without touching the disk.
 */
#include "game/swish_sound_file.h"

namespace tavlora::game {

std::filesystem::path swishSoundIn(const std::filesystem::path& folder) {
    return folder / "sound" / "swish.wav";
}

}  // namespace tavlora::game
