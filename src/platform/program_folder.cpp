/*
 * Finds the folder of the running executable by asking the system, and returns nothing where that
 * fails or the platform has no branch here.
 */
#include "platform/program_folder.h"

#include <string>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace tavlora::platform {

std::optional<std::filesystem::path> runningProgramFolder() {
#if defined(_WIN32)
    std::wstring name(32768, L'\0');
    const DWORD length =
        ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    // Zero means the call failed; a length equal to the buffer's means the path was cut short.
    if (length == 0 || length >= name.size()) {
        return std::nullopt;
    }
    // Drops the unused zeros, which would otherwise become part of the path.
    name.resize(length);
    return std::filesystem::path(name).parent_path();
#elif defined(__linux__)
    // The link's own bytes, whatever their encoding.
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    // Errors come back in the code instead of being thrown.
    if (!error && program.is_absolute()) {
        return program.parent_path();
    }
    return std::nullopt;
#else
    return std::nullopt;
#endif
}

}  // namespace tavlora::platform
