// The game's Windows program as it stands until its own front end replaces it: a fixed-size window
// titled "Tavlora" with the game's menus, whose Exit ends the program.

#ifndef UNICODE
#define UNICODE
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <string>

namespace {

enum MenuCommand : UINT_PTR {
    kNewGame = 100,
    kHighScores,
    kExit,
    kOverview,
};

constexpr wchar_t kWindowClass[] = L"TavloraWindow";
constexpr int kClientWidth = 320;
constexpr int kClientHeight = 360;

// Says which call failed and Windows' reason, in a message box, and gives the exit status.
int failed(const wchar_t* what) {
    const DWORD code = ::GetLastError();
    wchar_t* reason = nullptr;
    ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&reason), 0, nullptr);
    std::wstring text = std::wstring(what) + L" failed: ";
    text += reason != nullptr ? reason : L"error " + std::to_wstring(code);
    ::LocalFree(reason);
    ::MessageBoxW(nullptr, text.c_str(), L"Tavlora", MB_OK | MB_ICONERROR);
    return 1;
}

HMENU makeMenuBar() {
    HMENU file = ::CreatePopupMenu();
    ::AppendMenuW(file, MF_STRING, kNewGame, L"&New Game");
    ::AppendMenuW(file, MF_STRING, kHighScores, L"&High Scores");
    ::AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(file, MF_STRING, kExit, L"E&xit");
    HMENU help = ::CreatePopupMenu();
    ::AppendMenuW(help, MF_STRING, kOverview, L"&Overview of the game");
    HMENU bar = ::CreateMenu();
    ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"&File");
    ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(help), L"&Help");
    return bar;
}

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            if (LOWORD(wParam) == kExit) {
                ::DestroyWindow(window);
            }
            return 0;
        case WM_DESTROY:
            ::PostQuitMessage(0);
            return 0;
        default:
            return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = ::LoadIconW(instance, MAKEINTRESOURCEW(1));
    windowClass.hIconSm = static_cast<HICON>(
        ::LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, ::GetSystemMetrics(SM_CXSMICON),
                     ::GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    windowClass.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // the arrow
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kWindowClass;
    if (::RegisterClassExW(&windowClass) == 0) {
        return failed(L"Registering the game's window class");
    }

    // Fixed size: a caption, the system menu and minimizing, no sizing frame, no maximizing.
    constexpr DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    HMENU menuBar = makeMenuBar();
    RECT frame{0, 0, kClientWidth, kClientHeight};
    ::AdjustWindowRectEx(&frame, style, TRUE, 0);
    HWND window = ::CreateWindowExW(0, kWindowClass, L"Tavlora", style, CW_USEDEFAULT,
                                    CW_USEDEFAULT, frame.right - frame.left,
                                    frame.bottom - frame.top, nullptr, menuBar, instance, nullptr);
    if (window == nullptr) {
        return failed(L"Creating the game's window");
    }
    ::ShowWindow(window, show);
    ::UpdateWindow(window);

    MSG message;
    BOOL got;
    while ((got = ::GetMessageW(&message, nullptr, 0, 0)) != 0) {
        if (got == -1) {
            return failed(L"Reading the game's messages");
        }
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
