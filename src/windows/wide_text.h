#pragma once

#include <string>
#include <string_view>

namespace tavlora::windows {

// The game's UTF-8 texts as Windows takes them, and back. Bytes that are not UTF-8 become
// U+FFFD rather than being dropped.
std::wstring wide(std::string_view utf8);
std::string utf8(std::wstring_view text);

}  // namespace tavlora::windows
