#pragma once

#include <QString>
#include <filesystem>
#include <optional>
#include <vector>

#include "scores/table_location.h"

namespace tavlora::qt {

// Where this run of the game finds its swish and keeps its high-score table. Paths stay in the
// operating system's own bytes, so that any folder name works.
struct GameFiles {
    scores::TableLocation table;
    std::filesystem::path sound;
    // Where the swish plugin may be, in the order tried.
    std::vector<std::filesystem::path> swishPlugins;

    // All beside the program, as a copy run from its folder has them.
    static GameFiles besideProgram(const std::filesystem::path& programFolder);
    // What an installed or portable copy uses: the swish and its plugin beside the program, else
    // where the game installs them; the table beside the program when this player may write it,
    // else the player's own.
    static GameFiles forThisPlayer(const std::filesystem::path& programFolder);
};

// The folder that holds the running program (platform::runningProgramFolder on Linux and Windows,
// Qt's word for it on other systems); nothing when the system cannot tell.
std::optional<std::filesystem::path> programFolder();

// The installed data folder (share/tavlora) as seen from the program's folder.
std::filesystem::path installedDataFolder(const std::filesystem::path& programFolder);

// A path for the file system, from and to the text the toolkit shows.
std::filesystem::path pathFromText(const QString& text);
QString textOfPath(const std::filesystem::path& path);

}  // namespace tavlora::qt
