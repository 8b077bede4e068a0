/*
 * Converts between UTF-8 and UTF-16 in two passes, the first asking Windows for the length and the
 * second filling a string of that size. Lengths are passed explicitly, so the views need no
 * terminating null.
 */
#include "windows/wide_text.h"

#include <windows.h>

#include <algorithm>

namespace tavlora::windows {

std::wstring wide(std::string_view utf8) {
    // Windows treats a length of 0 as an error, so empty text is answered here.
    if (utf8.empty()) {
        return {};
    }
    const int length =
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    // A failed call returns 0, which ends as empty text and not an exception. Lengths differ
    // between the forms: "é" is two bytes but one wchar_t.
    std::wstring text(static_cast<std::size_t>(std::max(length, 0)), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(),
                          length);
    return text;
}

std::string utf8(std::wstring_view text) {
    if (text.empty()) {
        return {};
    }
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                             nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(std::max(length, 0)), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(),
                          length, nullptr, nullptr);
    return bytes;
}

}  // namespace tavlora::windows
