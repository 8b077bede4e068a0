/*
 * Puts the calling thread's last Windows error into words and throws it, so callers must get here
 * before another API call replaces the code.
 */
#include "windows/windows_error.h"

#include <windows.h>

#include "windows/wide_text.h"

namespace tavlora::windows {

std::string lastErrorText(const std::string& what) {
    // Read first, because the calls below can overwrite it.
    const DWORD code = ::GetLastError();
    wchar_t* reason = nullptr;
    ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&reason), 0, nullptr);
    std::string text = what + " failed: ";
    if (reason != nullptr) {
        std::wstring said(reason);
        // System messages usually end in "\r\n", which would break the line; both characters are
        // taken off, last one first.
        while (!said.empty() && (said.back() == L'\n' || said.back() == L'\r')) {
            said.pop_back();
        }
        text += utf8(said);
        ::LocalFree(reason);
    } else {
        // With no system text for the code, the number stands in, as in "error 5".
        text += "error " + std::to_string(code);
    }
    return text;
}

void throwLastError(const std::string& what) {
    throw std::runtime_error(lastErrorText(what));
}

}  // namespace tavlora::windows
