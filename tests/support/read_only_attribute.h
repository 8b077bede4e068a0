#pragma once

// Windows only: whether the read-only attribute stops this player writing a file here.

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <filesystem>

#include "temp_folder.h"

namespace tavlora::testing {

// Whether Windows here refuses to open a file of the read-only attribute for writing. It does for
// every player on Windows itself; Wine lets root write it all the same (and keeps no access lists).
inline bool readOnlyAttributeBinds(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / "read-only-probe";
    writeBytes(file, "x");
    ::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);
    const HANDLE handle = ::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    const bool binds = handle == INVALID_HANDLE_VALUE;
    if (!binds) {
        ::CloseHandle(handle);
    }
    ::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
    std::filesystem::remove(file);
    return binds;
}

}  // namespace tavlora::testing
