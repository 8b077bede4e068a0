#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace tavlora::scores {

// Which table this player's game uses, decided once at start-up.
struct TableLocation {
    // The folder that holds highscores/highscores.dat.
    std::filesystem::path folder;
    // The table's bytes that a missing or empty table there is made from.
    std::string freshTable;
    // True when it is the player's own copy rather than the one beside the program.
    bool perPlayer = false;
    // What the player should be told of the choice once, when a table was passed over (a link
    // that the game does not follow); empty when there is nothing to tell.
    std::string notice;
};

// The table beside the program, made from the built-in one when it is missing or empty: a copy
// of the game run from its folder.
TableLocation tableBesideProgram(const std::filesystem::path& programFolder);

// Where this player's table lives, on every platform: the table beside the program whenever this
// player may write it: the file when it is there, else its highscores folder when that is there.
// Otherwise (an installed game, a read-only copy) the player's own table in the folder that
// playerFolder gives, the platform's folder for the player's own data, made the first time from
// the table beside the program, else the one installed in dataFolder, else the built-in one:
// whichever is first a whole table of five records, read as its journal leaves it. A symbolic
// link at the name of the table beside the program, in a folder that other players may write, is
// neither used nor copied. playerFolder is asked only for the player's own table, since finding
// it may cost what a game with its table beside it never needs to pay (Windows' shell).
TableLocation tableForThisPlayer(const std::filesystem::path& programFolder,
                                 const std::filesystem::path& dataFolder,
                                 const std::function<std::filesystem::path()>& playerFolder);

// The same, with the player's folder known.
TableLocation chooseTableLocation(const std::filesystem::path& programFolder,
                                  const std::filesystem::path& dataFolder,
                                  const std::filesystem::path& playerFolder);

}  // namespace tavlora::scores
