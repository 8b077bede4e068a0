#pragma once

#include <stdexcept>
#include <string>

namespace tavlora::windows {

// What failed and Windows' reason for it, from the calling thread's last error.
std::string lastErrorText(const std::string& what);
// Throws std::runtime_error with lastErrorText(what).
[[noreturn]] void throwLastError(const std::string& what);

}  // namespace tavlora::windows
