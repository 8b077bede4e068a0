#include "windows/game_window.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <string>

#include "game/texts.h"
#include "game/view/layout.h"
#include "windows/look.h"
#include "windows/name_prompt.h"
#include "windows/wide_text.h"
#include "windows/window_class.h"
#include "windows/windows_error.h"
#include "windows/work_area.h"

namespace tavlora::windows {

namespace {

namespace layout = game::layout;
namespace texts = game::texts;

constexpr wchar_t kGameClass[] = L"TavloraGame";
// Fixed size: a caption, the system menu and minimizing; no sizing frame, no maximizing.
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr UINT_PTR kClockTimer = 1;
// Posted to the game window to take the keys once the activation or restore it comes from is
// done: the window must be on show by then for the keys to reach it.
constexpr UINT kTakeKeys = WM_APP + 1;
// The swish of a burst of moves, played once the burst's handler is done.
constexpr UINT kSwishDue = WM_APP + 2;

enum MenuItem : WORD {
    kNewGame = 100,
    kHighScores,
    kExit,
    kOverview,
};

HMENU makeMenuBar() {
    HMENU file = ::CreatePopupMenu();
    ::AppendMenuW(file, MF_STRING, kNewGame, wide(texts::kNewGameItem).c_str());
    ::AppendMenuW(file, MF_STRING, kHighScores, wide(texts::kHighScoresItem).c_str());
    ::AppendMenuW(file, MF_STRING, kExit, wide(texts::kExitItem).c_str());
    HMENU help = ::CreatePopupMenu();
    ::AppendMenuW(help, MF_STRING, kOverview, wide(texts::kOverviewItem).c_str());
    HMENU bar = ::CreateMenu();
    ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), wide(texts::kFileMenu).c_str());
    ::AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(help), wide(texts::kHelpMenu).c_str());
    return bar;
}

// The direction of a key: the four arrows, else none.
game::Direction directionOfKey(WPARAM key) {
    switch (key) {
        case VK_LEFT:
            return game::Direction::Left;
        case VK_UP:
            return game::Direction::Up;
        case VK_RIGHT:
            return game::Direction::Right;
        case VK_DOWN:
            return game::Direction::Down;
        default:
            return game::Direction::None;
    }
}

// A label made where the layout puts it at dpi: no move after.
HWND textLabel(HWND parent, std::string_view text, const layout::Rect& rect, Dpi dpi,
               const std::string& what) {
    HWND label = ::CreateWindowExW(
        0, L"STATIC", wide(text).c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
        dpi.px(rect.left), dpi.px(rect.top), dpi.length(rect.left, rect.width),
        dpi.length(rect.top, rect.height), parent, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    if (label == nullptr) {
        throwLastError("Creating the game window's " + what);
    }
    return label;
}

}  // namespace

GameWindow::GameWindow(scores::TableLocation table, std::filesystem::path sound)
    : swish_(std::move(sound), windowsSoundSystem(),
             [this] { ::PostMessageW(window_, kSwishDue, 0, 0); }),
      game_(*this, std::move(table)) {
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    ground_ = ::CreateSolidBrush(colourRef(layout::kGroundColour));
    // No class icons: the window's own, of the sizes its dpi wants, are set before it shows.
    ClassLook look;
    look.background = ground_;
    registerWindowClass(kGameClass, objectProcedure<GameWindow>, "the game window's class", look);
    window_ =
        ::CreateWindowExW(0, kGameClass, wide(texts::kGameTitle).c_str(), kStyle, CW_USEDEFAULT,
                          CW_USEDEFAULT, 100, 100, nullptr, makeMenuBar(), instance, this);
    if (window_ == nullptr) {
        throwLastError("Creating the game window");
    }
    // Every child is made at its place and size for the window's dpi: each move is a call that
    // Wine carries to its server.
    dpi_ = Dpi(::GetDpiForWindow(window_));
    board_ = std::make_unique<BoardWindow>(window_, game_.board(), names_, dpi_,
                                           [this](board::TileIndex tile) { clicked(tile); });
    timeCaption_ =
        textLabel(window_, texts::kTimeCaption, layout::kTimeCaption, dpi_, "time caption");
    time_ = textLabel(window_, {}, layout::kTime, dpi_, "time display");
    // 510 twips high from 2760: the client area's bottom cuts its last 75 twips off.
    status_ = textLabel(window_, texts::kStartStatus, layout::kStatus, dpi_, "status line");
    setDpi(dpi_, nullptr);
}

GameWindow::~GameWindow() {
    table_.reset();
    board_.reset();
    if (window_ != nullptr && ::IsWindow(window_)) {
        ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        ::DestroyWindow(window_);
    }
    for (HGDIOBJ object : {static_cast<HGDIOBJ>(tileFont_), static_cast<HGDIOBJ>(textFont_)}) {
        if (object != nullptr) {
            ::DeleteObject(object);
        }
    }
    for (HICON icon : {icon_, smallIcon_}) {
        if (icon != nullptr) {
            ::DestroyIcon(icon);
        }
    }
    ::DeleteObject(ground_);
}

void GameWindow::show(int how) {
    ::ShowWindow(window_, how);
    ::UpdateWindow(window_);
}

void GameWindow::setDpi(Dpi dpi, const RECT* suggested) {
    // Before the window first shows, its children stand where they were made and its whole
    // client area is painted at the show: nothing to move or to paint anew.
    const bool shown = ::IsWindowVisible(window_) != FALSE;
    const bool rescaled = dpi.dpi() != dpi_.dpi();
    dpi_ = dpi;
    sizeContents(shown, rescaled);
    setIcons();
    placeFrame(suggested);
    if (shown) {
        ::InvalidateRect(window_, nullptr, TRUE);
    }
}

void GameWindow::sizeContents(bool shown, bool rescaled) {
    HFONT tileFont = makeFont(layout::kTileFont, dpi_);
    HFONT textFont = makeFont(layout::kTextFont, dpi_);
    board_->setDpi(dpi_, tileFont);
    if (rescaled) {
        place(timeCaption_, layout::kTimeCaption, dpi_);
        place(time_, layout::kTime, dpi_);
        place(status_, layout::kStatus, dpi_);
    }
    for (HWND label : {timeCaption_, time_, status_}) {
        ::SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(textFont), shown ? TRUE : FALSE);
    }
    for (HGDIOBJ old : {static_cast<HGDIOBJ>(tileFont_), static_cast<HGDIOBJ>(textFont_)}) {
        if (old != nullptr) {
            ::DeleteObject(old);
        }
    }
    tileFont_ = tileFont;
    textFont_ = textFont;
}

void GameWindow::placeFrame(const RECT* suggested) {
    RECT frame{0, 0, dpi_.px(layout::kGameClientWidth), dpi_.px(layout::kGameClientHeight)};
    ::AdjustWindowRectExForDpi(&frame, kStyle, TRUE, 0, dpi_.dpi());
    const int width = frame.right - frame.left;
    int height = frame.bottom - frame.top;
    POINT wanted{};
    if (suggested != nullptr) {
        wanted = {suggested->left, suggested->top};
    } else {
        // At first, the client area where it was designed to stand.
        wanted = {dpi_.px(layout::kGameClientLeft) + frame.left,
                  dpi_.px(layout::kGameClientTop) + frame.top};
    }
    constexpr UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    ::SetWindowPos(window_, nullptr, wanted.x, wanted.y, width, height, flags);
    // A menu bar that wraps onto two lines takes client area: the frame grows by as much.
    RECT client;
    ::GetClientRect(window_, &client);
    height += std::max(0, static_cast<int>(dpi_.px(layout::kGameClientHeight) - client.bottom));
    // The whole window on its monitor's work area, its time row and status line too: at a high
    // dpi its designed place may lie too far down or right. Not while the player drags it.
    game::ScreenRect kept{wanted.x, wanted.y, width, height};
    if (!moving_) {
        const RECT whole{wanted.x, wanted.y, wanted.x + width, wanted.y + height};
        if (const auto area = workAreaOf(::MonitorFromRect(&whole, MONITOR_DEFAULTTONEAREST))) {
            kept = game::keptOnWorkArea(kept, *area);
        }
    }
    if (kept.left != wanted.x || kept.top != wanted.y || height != frame.bottom - frame.top) {
        ::SetWindowPos(window_, nullptr, kept.left, kept.top, width, height, flags);
    }
}

void GameWindow::setIcons() {
    // Each the size Windows shows it at this dpi, from the icon's frame of that size (or the
    // nearest, scaled).
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    const auto load = [&](int widthMetric, int heightMetric, const char* what) {
        const int width = ::GetSystemMetricsForDpi(widthMetric, dpi_.dpi());
        const int height = ::GetSystemMetricsForDpi(heightMetric, dpi_.dpi());
        HICON icon = static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                     width, height, LR_DEFAULTCOLOR));
        if (icon == nullptr) {
            throwLastError(std::string("Loading the game's ") + what + " icon, " +
                           std::to_string(width) + "x" + std::to_string(height) + " at " +
                           std::to_string(dpi_.dpi()) + " dpi");
        }
        return icon;
    };
    HICON icon = load(SM_CXICON, SM_CYICON, "large");
    HICON smallIcon = load(SM_CXSMICON, SM_CYSMICON, "small");
    ::SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    ::SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));
    for (HICON old : {icon_, smallIcon_}) {
        if (old != nullptr) {
            ::DestroyIcon(old);
        }
    }
    icon_ = icon;
    smallIcon_ = smallIcon;
}

void GameWindow::takeKeys() {
    // Taken anew even when Windows says the window has them: after a restore from Wine's
    // taskbar the X server's keyboard stays with the taskbar, and only a change of focus hands
    // it back. Not from the table window while it is open over the game window.
    if (::IsWindowEnabled(window_)) {
        if (::GetFocus() == window_) {
            ::SetFocus(nullptr);
        }
        ::SetFocus(window_);
    }
}

void GameWindow::tellFailure(const char* text) {
    tellProblem(text);
}

LRESULT GameWindow::respond(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETOBJECT) {
        names_.screenReaderAsks();  // then answered as Windows answers it
    } else if (message == WM_ENTERMENULOOP) {
        swish_.prepare();
    }
    std::optional<LRESULT> answer = answerPlay(message, wParam, lParam);
    if (!answer) {
        answer = answerLook(message, wParam, lParam);
    }
    if (!answer) {
        answer = answerKeyboardFocus(message, wParam);
    }
    return answer ? *answer : ::DefWindowProcW(window_, message, wParam, lParam);
}

std::optional<LRESULT> GameWindow::answerPlay(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_KEYDOWN:
            keyDown(wParam);
            return 0;
        case WM_SYSKEYDOWN:
            // F10 and Alt are played like any other key, then select the menu bar as Windows
            // does; Alt with a key keeps Windows' meaning (Alt+F4, Alt+Space).
            keyDown(wParam);
            break;
        case WM_COMMAND:
            if (HIWORD(wParam) == 0 && lParam == 0) {
                command(LOWORD(wParam));
                return 0;
            }
            break;
        case WM_TIMER:
            if (wParam == kClockTimer) {
                game_.tick();
                return 0;
            }
            break;
        case kSwishDue:
            swish_.playDue();
            return 0;
        case WM_CLOSE:
            ::PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return std::nullopt;
}

std::optional<LRESULT> GameWindow::answerLook(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CTLCOLORSTATIC: {
            HDC dc = reinterpret_cast<HDC>(wParam);
            ::SetBkColor(dc, colourRef(layout::kGroundColour));
            ::SetTextColor(dc, colourRef(layout::kTextColour));
            return reinterpret_cast<LRESULT>(ground_);
        }
        case WM_DPICHANGED:
            setDpi(Dpi(HIWORD(wParam)), reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_ENTERSIZEMOVE:
            moving_ = true;
            break;
        case WM_EXITSIZEMOVE:
            moving_ = false;
            break;
        default:
            break;
    }
    return std::nullopt;
}

std::optional<LRESULT> GameWindow::answerKeyboardFocus(UINT message, WPARAM wParam) {
    switch (message) {
        case WM_ACTIVATE:
            // Windows gives the keys back to an activated window only when it is not
            // minimised, and a restore from the taskbar may activate it while it still is: the
            // keys are taken on every activation, and on the restore.
            if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0) {
                takeKeys();
                ::PostMessageW(window_, kTakeKeys, 0, 0);
            }
            return 0;
        case WM_SIZE:
            if (wParam == SIZE_RESTORED && ::GetActiveWindow() == window_) {
                takeKeys();
                ::PostMessageW(window_, kTakeKeys, 0, 0);
            }
            break;
        case kTakeKeys:
            if (::GetActiveWindow() == window_) {
                takeKeys();
            }
            return 0;
        case WM_LBUTTONDOWN:  // on the time row, the status line or the ground around
            takeKeys();
            return 0;
        default:
            break;
    }
    return std::nullopt;
}

void GameWindow::keyDown(WPARAM key) {
    // Repeats count as moves; the game ignores keys while no game runs.
    game_.keyPressed(directionOfKey(key));
}

void GameWindow::clicked(board::TileIndex tile) {
    // Any press on the board gives the keys back to the game window.
    takeKeys();
    if (tile == 0) {
        return;
    }
    // Called from the tile's window procedure, which nothing may leave.
    try {
        game_.tileClicked(tile);
    } catch (const std::exception& problem) {
        tellProblem(problem.what());
    }
}

void GameWindow::command(WORD item) {
    switch (item) {
        case kNewGame:
            game_.newGame();
            break;
        case kHighScores:
            game_.showHighScores();
            break;
        case kExit:
            ::PostQuitMessage(0);
            break;
        case kOverview:
            game_.showOverview();
            break;
        default:
            break;
    }
}

void GameWindow::showStatus(std::string_view text) {
    ::SetWindowTextW(status_, wide(text).c_str());
}

void GameWindow::showTime(std::string_view text) {
    ::SetWindowTextW(time_, wide(text).c_str());
}

game::BoardDisplay& GameWindow::boardDisplay() {
    return board_->presenter();
}

void GameWindow::swish() {
    swish_.request();
}

bool GameWindow::startClock() {
    if (::SetTimer(window_, kClockTimer, game::kClockMilliseconds, nullptr) == 0) {
        tellProblem(lastErrorText("Could not start the game's clock"));
        return false;
    }
    return true;
}

void GameWindow::stopClock() {
    ::KillTimer(window_, kClockTimer);
}

void GameWindow::showTable(const game::TableRows& rows,
                           const std::function<void(game::TableView&)>& whileOpen) {
    try {
        table_ = std::make_unique<TableWindow>(window_, names_, rows);
    } catch (const std::runtime_error& error) {
        tellProblem(error.what());
        return;
    }
    if (whileOpen) {
        whileOpen(*table_);
    }
    table_->waitUntilClosed();
    table_.reset();
}

HWND GameWindow::topWindow() const {
    return table_ != nullptr ? table_->handle() : window_;
}

std::string GameWindow::askName() {
    try {
        return windows::askName(topWindow());
    } catch (const std::runtime_error& error) {
        tellProblem(error.what());
        return {};  // as if cancelled: the time is recorded with a blank name
    }
}

int GameWindow::box(std::string_view text, UINT flags) {
    return ::MessageBoxW(topWindow(), wide(text).c_str(), wide(texts::kGameTitle).c_str(), flags);
}

void GameWindow::showHelp(std::string_view text) {
    box(text, MB_OK);
}

void GameWindow::tellProblem(std::string_view text) {
    box(text, MB_OK | MB_ICONWARNING);
}

bool GameWindow::askRetry(std::string_view text) {
    return box(text, MB_RETRYCANCEL | MB_ICONWARNING) == IDRETRY;
}

void GameWindow::pauseKeepingAlive(std::chrono::milliseconds pause) {
    // Painting, timers and posted messages go on; the player's keys and clicks wait in the
    // queue till after.
    const ULONGLONG until = ::GetTickCount64() + static_cast<ULONGLONG>(pause.count());
    bool quit = false;
    int quitStatus = 0;
    for (ULONGLONG now = ::GetTickCount64(); now < until; now = ::GetTickCount64()) {
        ::MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(until - now),
                                      QS_PAINT | QS_TIMER | QS_POSTMESSAGE | QS_SENDMESSAGE, 0);
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0,
                              PM_REMOVE | PM_QS_PAINT | PM_QS_POSTMESSAGE | PM_QS_SENDMESSAGE)) {
            if (message.message == WM_QUIT) {
                quit = true;
                quitStatus = static_cast<int>(message.wParam);
                continue;
            }
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }
    if (quit) {
        ::PostQuitMessage(quitStatus);
    }
}

}  // namespace tavlora::windows
