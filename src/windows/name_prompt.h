#pragma once

#include <windows.h>

#include <string>

namespace tavlora::windows {

// The name prompt, "NAME": "Enter your name :" over a box holding "anonymous", selected, with OK
// and Cancel, modal over owner. The text typed, as UTF-8, or the empty text for Cancel or
// Escape. Throws std::runtime_error when the dialog cannot be shown.
std::string askName(HWND owner);

}  // namespace tavlora::windows
