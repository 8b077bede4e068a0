/*
 * The program's folder is the starting point: programFolder finds it, the two GameFiles factories
 * build the table, sound and plugin paths from it, and the last two functions convert between Qt's
 * text and native paths.
 */
#include "qt/game_files.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <system_error>

#include "game/swish_sound_file.h"
#include "platform/program_folder.h"

namespace tavlora::qt {

namespace fs = std::filesystem;

namespace {

fs::path swishPluginIn(const fs::path& folder) {
    return folder / TAVLORA_SWISH_PLUGIN;
}

}  // namespace

GameFiles GameFiles::besideProgram(const fs::path& programFolder) {
    return {scores::tableBesideProgram(programFolder),
            game::swishSoundIn(programFolder),
            {swishPluginIn(programFolder)}};
}

GameFiles GameFiles::forThisPlayer(const fs::path& programFolder) {
    const fs::path data = installedDataFolder(programFolder);
    std::error_code error;
    fs::path sound = game::swishSoundIn(programFolder);
    // The installed sound is taken only when it exists and the one beside the program does not;
    // with neither, the path beside the program stands. Passing error keeps a failed lookup from
    // throwing, so it counts as no file.
    if (!fs::is_regular_file(sound, error) &&
        fs::is_regular_file(game::swishSoundIn(data), error)) {
        sound = game::swishSoundIn(data);
    }
    const auto player = [] {
        return pathFromText(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    };
    return {scores::tableForThisPlayer(programFolder, data, player),
            sound,
            {swishPluginIn(programFolder),
             swishPluginIn((programFolder / TAVLORA_PLUGINS_FROM_PROGRAM).lexically_normal())}};
}

fs::path installedDataFolder(const fs::path& programFolder) {
    // Normalised as text, without asking the disk: from /a/bin, a relative ../share/tavlora would
    // give /a/share/tavlora.
    return (programFolder / TAVLORA_DATA_FROM_PROGRAM).lexically_normal();
}

std::optional<fs::path> programFolder() {
#if defined(_WIN32) || defined(__linux__)
    return platform::runningProgramFolder();
#else
    // Elsewhere Qt's own word for it, as text.
    const QString folder = QCoreApplication::applicationDirPath();
    // An empty path joined with a file name would be relative to the working folder.
    if (folder.isEmpty()) {
        return std::nullopt;
    }
    return pathFromText(folder);
#endif
}

fs::path pathFromText(const QString& text) {
#ifdef _WIN32
    return {text.toStdWString()};
#else
    return {QFile::encodeName(text).toStdString()};
#endif
}

QString textOfPath(const fs::path& path) {
#ifdef _WIN32
    return QString::fromStdWString(path.native());
#else
    return QFile::decodeName(QByteArray::fromStdString(path.native()));
#endif
}

}  // namespace tavlora::qt
