#include "scores/table_location.h"

#include <fstream>
#include <optional>
#include <system_error>

#include "scores/default_table.h"
#include "scores/high_score_file.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace tavlora::scores {

namespace {

namespace fs = std::filesystem;

bool writableByThisPlayer(const fs::path& path) {
#ifdef _WIN32
    return ::_waccess(path.c_str(), 2) == 0;
#else
    return ::access(path.c_str(), W_OK) == 0;
#endif
}

// The first five records of a regular file that holds at least that many, else nothing.
std::optional<std::string> wholeTableIn(const fs::path& folder) {
    const fs::path table = highScorePath(folder);
    std::error_code error;
    if (!fs::is_regular_file(table, error)) {
        return std::nullopt;
    }
    std::ifstream in(table, std::ios::binary);
    std::string bytes(kRecordCount * kSlotSize, '\0');
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace

TableLocation chooseTableLocation(const fs::path& programFolder, const fs::path& dataFolder,
                                  const fs::path& playerFolder) {
    const fs::path besideProgram = highScorePath(programFolder);
    std::error_code error;
    const bool fileThere = fs::exists(fs::symlink_status(besideProgram, error));
    const fs::path decides = fileThere ? besideProgram : besideProgram.parent_path();
    if ((fileThere || fs::is_directory(decides, error)) && writableByThisPlayer(decides)) {
        return {programFolder, std::string(defaultTableBytes()), false};
    }
    std::optional<std::string> seed = wholeTableIn(programFolder);
    if (!seed) {
        seed = wholeTableIn(dataFolder);
    }
    return {playerFolder, seed ? *seed : std::string(defaultTableBytes()), true};
}

}  // namespace tavlora::scores
