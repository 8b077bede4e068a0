/*
 * Registers window classes for the module the program runs from, treating a repeated registration
 * as success.
 */
#include "windows/window_class.h"

#include "windows/windows_error.h"

namespace tavlora::windows {

void registerWindowClass(const wchar_t* name, WNDPROC procedure, const std::string& what,
                         const ClassLook& look) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.hIcon = look.icon;
    windowClass.hIconSm = look.smallIcon;
    windowClass.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
    windowClass.hbrBackground = look.background;
    windowClass.lpszClassName = name;
    // The error code is read only after a zero result, as a successful call need not reset it. An
    // existing class keeps its first procedure and look; the new ones are ignored.
    if (::RegisterClassExW(&windowClass) == 0 && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        throwLastError("Registering " + what);
    }
}

}  // namespace tavlora::windows
