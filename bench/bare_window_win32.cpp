// bare_window: what the Windows game's start is measured against (bench/windows-figures). A
// plain Win32 window of the game window's style, client size and place at the monitor's dpi,
// with the game's manifest, a menu bar of File and Help and one label, and nothing of the game:
// no board, no sound, no table, no screen-reader names.

#include <windows.h>

#include "game/view/layout.h"
#include "windows/dpi.h"

namespace {

namespace layout = tavlora::game::layout;
using tavlora::windows::Dpi;

constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;

HMENU menuBar() {
    HMENU file = ::CreatePopupMenu();
    ::AppendMenuW(file, MF_STRING, 100, L"&New Game");
    ::AppendMenuW(file, MF_STRING, 101, L"E&xit");
    HMENU help = ::CreatePopupMenu();
    ::AppendMenuW(help, MF_STRING, 102, L"&Overview");
    HMENU bar = ::CreateMenu();
    ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"&File");
    ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(help), L"&Help");
    return bar;
}

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        ::PostQuitMessage(0);
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*line*/, int show) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    windowClass.hbrBackground = ::CreateSolidBrush(RGB(128, 128, 255));
    windowClass.lpszClassName = L"BareWindow";
    ::RegisterClassExW(&windowClass);
    HWND window = ::CreateWindowExW(0, L"BareWindow", L"Bare window", kStyle, CW_USEDEFAULT,
                                    CW_USEDEFAULT, 100, 100, nullptr, menuBar(), instance, nullptr);
    const Dpi dpi(::GetDpiForWindow(window));
    RECT frame{0, 0, dpi.px(layout::kGameClientWidth), dpi.px(layout::kGameClientHeight)};
    ::AdjustWindowRectExForDpi(&frame, kStyle, TRUE, 0, dpi.dpi());
    ::SetWindowPos(window, nullptr, dpi.px(layout::kGameClientLeft) + frame.left,
                   dpi.px(layout::kGameClientTop) + frame.top, frame.right - frame.left,
                   frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
    constexpr layout::Rect label = layout::kTimeCaption;
    ::CreateWindowExW(0, L"STATIC", L"Time :", WS_CHILD | WS_VISIBLE | SS_LEFT, dpi.px(label.left),
                      dpi.px(label.top), dpi.px(label.width), dpi.px(label.height), window, nullptr,
                      instance, nullptr);
    ::ShowWindow(window, show);
    ::UpdateWindow(window);
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return 0;
}
