#include "windows/table_place.h"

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
    // The buffer is freed on failure too; CoTaskMemFree accepts null. The cast prints the HRESULT
    // as a positive decimal, so 0x80004005 reads 2147500037.
    if (FAILED(result) || roaming == nullptr) {
        ::CoTaskMemFree(roaming);
        throw std::runtime_error(
            "Finding the player's application data folder (FOLDERID_RoamingAppData) failed: "
            "error " +
            std::to_string(static_cast<unsigned long>(result)));
    }
    // Copies the text, so the buffer can be freed straight after.
    fs::path folder(roaming);
    ::CoTaskMemFree(roaming);
    return folder / L"Tavlora";
}

scores::TableLocation tableForThisPlayer(const fs::path& programFolder,
                                         const std::function<fs::path()>& playerFolder) {
    // The installed data is the program's own folder: Windows keeps both together. The table
    // beside the program is chosen without a look at the player's folder.
    scores::TableLocation beside = scores::chooseTableLocation(programFolder, programFolder, {});
    if (!beside.perPlayer) {
        return beside;
    }
    return scores::chooseTableLocation(programFolder, programFolder, playerFolder());
}

}  // namespace tavlora::windows
