#pragma once

#include <windows.h>

#include <string>

namespace tavlora::windows {

// What a window class of the game's has besides its name and procedure.
struct ClassLook {
    HICON icon = nullptr;
    HICON smallIcon = nullptr;
    HBRUSH background = nullptr;
};

// Registers a window class of the game's, with the arrow cursor. A class registered already (by
// an earlier window of its kind) is no failure; any other failure throws, naming what.
void registerWindowClass(const wchar_t* name, WNDPROC procedure, const std::string& what,
                         const ClassLook& look = {});

}  // namespace tavlora::windows
