#include "windows/table_place.h"

#include <windows.h>
// after windows.h
#include <knownfolders.h>
#include <shlobj.h>

#include <stdexcept>
#include <string>

namespace tavlora::windows {

namespace fs = std::filesystem;

std::optional<fs::path> runningProgramFolder() {
    std::wstring name(32768, L'\0');
    const DWORD length =
        ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0 || length >= name.size()) {
        return std::nullopt;
    }
    name.resize(length);
    return fs::path(name).parent_path();
}

fs::path playerFolder() {
    wchar_t* roaming = nullptr;
    const HRESULT result = ::SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &roaming);
    if (FAILED(result) || roaming == nullptr) {
        ::CoTaskMemFree(roaming);
        throw std::runtime_error(
            "Finding the player's application data folder (FOLDERID_RoamingAppData) failed: "
            "error " +
            std::to_string(static_cast<unsigned long>(result)));
    }
    fs::path folder(roaming);
    ::CoTaskMemFree(roaming);
    return folder / L"Tavlora";
}

scores::TableLocation tableForThisPlayer(const fs::path& programFolder,
                                         const fs::path& playerFolder) {
    // The installed data is the program's own folder: Windows keeps both together.
    return scores::chooseTableLocation(programFolder, programFolder, playerFolder);
}

}  // namespace tavlora::windows
