// window_probe WHAT TITLE: prints what the visible window titled TITLE shows of itself, as
// Windows tells it, for the tests that play the Windows game under Wine:
//   keys   the window of its thread that has the keyboard, and the active one: "focus CLASS
//          X,Y NAME" (its place in its parent's client area, its text) and "active TITLE";
//          "focus none" when no window has it
//   fonts  "message<TAB>FACE<TAB>HEIGHT<TAB>DRAWN IN", Windows' message font at the window's
//          dpi and the typeface that draws it, then for
//          every edit box inside it "box<TAB>TEXT<TAB>PLACES<TAB>DIFFERING<TAB>FIRST": of the
//          places of its characters after the first, how many differ from where the message
//          font puts them, and the first that does (a font of another process cannot be looked
//          into, but where its text stands can be asked)
//   icons  "SMALL LARGE", the sizes Windows shows a window's icons at at its dpi, as WxH
//   place  its frame and its monitor's work area, "window L T R B" and "work L T R B"
// Exit status 1, with the reason, when no such window is there or Windows tells nothing.

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "window_search.h"

namespace {

using tavlora::windows::testing::utf8;
using tavlora::windows::testing::visibleWindowTitled;
using tavlora::windows::testing::windowsInside;

// WM_GETTEXT, which Windows carries to the window's own process: another process's edit box
// tells its text only so.
std::string textOf(HWND window) {
    wchar_t text[256] = {};
    ::SendMessageW(window, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text));
    return utf8(text);
}

std::string classOf(HWND window) {
    wchar_t name[256] = {};
    ::GetClassNameW(window, name, 256);
    return utf8(name);
}

int keys(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &info)) {
        std::fprintf(stderr, "window_probe: GetGUIThreadInfo failed: %lu\n", ::GetLastError());
        return 1;
    }
    if (info.hwndFocus == nullptr) {
        std::printf("focus none\n");
    } else {
        RECT place;
        ::GetWindowRect(info.hwndFocus, &place);
        HWND parent = ::GetAncestor(info.hwndFocus, GA_PARENT);
        ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&place), 2);
        std::printf("focus %s %ld,%ld %s\n", classOf(info.hwndFocus).c_str(), place.left, place.top,
                    textOf(info.hwndFocus).c_str());
    }
    std::printf("active %s\n", info.hwndActive ? textOf(info.hwndActive).c_str() : "none");
    HWND foreground = ::GetForegroundWindow();
    std::printf("foreground %s %s\n", foreground ? classOf(foreground).c_str() : "none",
                foreground ? textOf(foreground).c_str() : "");
    return 0;
}

int fonts(HWND window) {
    const UINT dpi = ::GetDpiForWindow(window);
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!::SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi)) {
        std::fprintf(stderr, "window_probe: no message font at %u dpi: %lu\n", dpi,
                     ::GetLastError());
        return 1;
    }
    HFONT font = ::CreateFontIndirectW(&metrics.lfMessageFont);
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, font);
    wchar_t drawnIn[LF_FACESIZE] = {};
    ::GetTextFaceW(dc, LF_FACESIZE, drawnIn);
    std::printf("message\t%s\t%ld\t%s\n", utf8(metrics.lfMessageFont.lfFaceName).c_str(),
                metrics.lfMessageFont.lfHeight, utf8(drawnIn).c_str());
    for (HWND child : windowsInside(window)) {
        if (classOf(child) != "Edit") {
            continue;
        }
        // Where the box puts each character from its first, against where the message font
        // puts it.
        wchar_t text[256] = {};
        const auto length = static_cast<int>(
            ::SendMessageW(child, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text)));
        const auto at = [child](int character) {
            return static_cast<short>(LOWORD(::SendMessageW(child, EM_POSFROMCHAR, character, 0)));
        };
        int differing = 0;
        std::string first = "none";
        for (int character = 1; character < length; ++character) {
            SIZE extent{};
            ::GetTextExtentPoint32W(dc, text, character, &extent);
            const int put = at(character) - at(0);
            if (put != extent.cx) {
                if (differing == 0) {
                    first = "character " + std::to_string(character) + " at " +
                            std::to_string(put) + ", not " + std::to_string(extent.cx);
                }
                ++differing;
            }
        }
        std::printf("box\t%s\t%d\t%d\t%s\n", utf8(text).c_str(), length - 1, differing,
                    first.c_str());
    }
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::DeleteObject(font);
    return 0;
}

int icons(HWND window) {
    const UINT dpi = ::GetDpiForWindow(window);
    std::printf("%dx%d %dx%d\n", ::GetSystemMetricsForDpi(SM_CXSMICON, dpi),
                ::GetSystemMetricsForDpi(SM_CYSMICON, dpi),
                ::GetSystemMetricsForDpi(SM_CXICON, dpi), ::GetSystemMetricsForDpi(SM_CYICON, dpi));
    return 0;
}

int place(HWND window) {
    RECT frame;
    ::GetWindowRect(window, &frame);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (!::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) {
        std::fprintf(stderr, "window_probe: no monitor for the window: %lu\n", ::GetLastError());
        return 1;
    }
    std::printf("window %ld %ld %ld %ld\n", frame.left, frame.top, frame.right, frame.bottom);
    const RECT& work = monitor.rcWork;
    std::printf("work %ld %ld %ld %ld\n", work.left, work.top, work.right, work.bottom);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: window_probe keys|fonts|icons|place TITLE\n");
        return 2;
    }
    // Figures in the window's own pixels, as the game sees them.
    ::SetThreadDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    const HWND found = visibleWindowTitled(argv[2]);
    if (found == nullptr) {
        std::fprintf(stderr, "window_probe: no visible window titled %s\n", utf8(argv[2]).c_str());
        return 1;
    }
    const std::wstring what = argv[1];
    if (what == L"keys") {
        return keys(found);
    }
    if (what == L"fonts") {
        return fonts(found);
    }
    if (what == L"icons") {
        return icons(found);
    }
    if (what == L"place") {
        return place(found);
    }
    std::fprintf(stderr, "window_probe: no such question: %s\n", utf8(argv[1]).c_str());
    return 2;
}
