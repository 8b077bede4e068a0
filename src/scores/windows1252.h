#pragma once

#include <string>
#include <string_view>

namespace tavlora::scores {

// Names are kept one byte a character in Windows-1252, the 8-bit set of the platform the table
// file comes from, so that tables written there read back with the same letters.

// UTF-8 text to Windows-1252 bytes, one byte a character. A character the set cannot hold, and
// each byte of malformed UTF-8, becomes '?'.
std::string utf8ToWindows1252(std::string_view utf8);

// Windows-1252 bytes to UTF-8, every byte 0x00 to 0xFF giving one character. The five bytes the
// set leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) give the control characters of the same
// number, and those characters convert back to the same bytes.
std::string windows1252ToUtf8(std::string_view bytes);

}  // namespace tavlora::scores
