/*
 * Works out where the game's sound, swish plugin and score table are to be found, either all under
 * one folder or spread over an installed layout. A caller can pass the result of
 * runningProgramFolder to either GameFiles factory. Paths and Qt text are converted by the last
 * two functions, so the rest can work in std::filesystem terms.
 */
#include "ui/game_files.h"

#include <QCoreApplication>
#include <QFile>
#include <QStandardPaths>
#include <system_error>

#include "scores/default_table.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace tavlora::ui {

namespace fs = std::filesystem;

namespace {

fs::path soundIn(const fs::path& folder) {
    return folder / "sound" / "swish.wav";
}

fs::path swishPluginIn(const fs::path& folder) {
    return folder / TAVLORA_SWISH_PLUGIN;
}

}  // namespace

GameFiles GameFiles::besideProgram(const fs::path& programFolder) {
    return {{programFolder, std::string(scores::defaultTableBytes()), false},
            soundIn(programFolder),
            {swishPluginIn(programFolder)}};
}

GameFiles GameFiles::forThisPlayer(const fs::path& programFolder) {
    const fs::path data = installedDataFolder(programFolder);
    std::error_code error;
    fs::path sound = soundIn(programFolder);
    // The sound beside the program wins over the installed one. If neither is a regular file, the
    // path beside the program stays, so sound may name a missing file. The error_code overload
    // makes a failed lookup count as not found instead of throwing.
    if (!fs::is_regular_file(sound, error) && fs::is_regular_file(soundIn(data), error)) {
        sound = soundIn(data);
    }
    const fs::path player =
        pathFromText(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    return {scores::chooseTableLocation(programFolder, data, player),
            sound,
            {swishPluginIn(programFolder),
             swishPluginIn((programFolder / TAVLORA_PLUGINS_FROM_PROGRAM).lexically_normal())}};
}

fs::path installedDataFolder(const fs::path& programFolder) {
    // Normalising works on the text alone and follows no symlinks: /opt/g/bin joined with ../share
    // would give /opt/g/share.
    return (programFolder / TAVLORA_DATA_FROM_PROGRAM).lexically_normal();
}

std::optional<fs::path> runningProgramFolder() {
#if defined(_WIN32)
    std::wstring name(32768, L'\0');
    const DWORD length =
        ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    // A name that does not fit is cut off and reported as the full buffer size, so at most 32767
    // characters pass.
    if (length == 0 || length >= name.size()) {
        return std::nullopt;
    }
    name.resize(length);
    return fs::path(name).parent_path();
#elif defined(__linux__)
    // The link's own bytes: Qt's text for it loses any that are not valid UTF-8.
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (!error && program.is_absolute()) {
        return program.parent_path();
    }
    return std::nullopt;
#else
    // Qt needs the application object to exist before this call.
    const QString folder = QCoreApplication::applicationDirPath();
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

}  // namespace tavlora::ui
