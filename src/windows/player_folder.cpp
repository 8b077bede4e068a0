/*
 * Asks the shell for the roaming application data folder and returns the game's subfolder of it as
 * a path, without creating it.
 */
#include "windows/player_folder.h"

#include <windows.h>
// after windows.h
#include <knownfolders.h>
#include <shlobj.h>

#include <stdexcept>
#include <string>

namespace tavlora::windows {

namespace fs = std::filesystem;

fs::path playerFolder() {
    wchar_t* roaming = nullptr;
    const HRESULT result = ::SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &roaming);
    // The buffer is the caller's to free even after a failure; CoTaskMemFree accepts null.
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

}  // namespace tavlora::windows
