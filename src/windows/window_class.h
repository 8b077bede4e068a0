#pragma once

#include <windows.h>

#include <exception>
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

// The window procedure of a window that an object of T owns, given the object as its creation
// parameter: the object is kept with the window and every message goes to its respond(message,
// wParam, lParam). Nothing may leave a window procedure: what fails is told by the object's
// tellFailure(text), and the game goes on. T declares it a friend.
template <typename T>
LRESULT CALLBACK objectProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(window, GWLP_USERDATA,
                            reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    auto* self = reinterpret_cast<T*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr || self->window_ != window) {
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    try {
        return self->respond(message, wParam, lParam);
    } catch (const std::exception& problem) {
        self->tellFailure(problem.what());
        return 0;
    }
}

}  // namespace tavlora::windows
