#include "windows/board_window.h"

#include <windowsx.h>

#include <algorithm>
#include <cmath>

#include "game/texts.h"
#include "game/view/board_look.h"
#include "game/view/layout.h"
#include "windows/look.h"
#include "windows/wide_text.h"
#include "windows/window_class.h"
#include "windows/windows_error.h"

namespace tavlora::windows {

namespace {

namespace layout = game::layout;
namespace texts = game::texts;

constexpr wchar_t kBoardClass[] = L"TavloraBoard";
constexpr UINT_PTR kGlideTimer = 1;

// Null until the constructor has stored the pointer, which is after CreateWindowExW returns, so
// the window procedures have to test for it.
template <typename T>
T* objectOf(HWND window) {
    return reinterpret_cast<T*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
}

}  // namespace

BoardWindow::BoardWindow(HWND parent, const board::Board& board, AccessibleNames& names, Dpi dpi,
                         TileClicked clicked)
    : board_(board),
      names_(names),
      clicked_(std::move(clicked)),
      dpi_(dpi),
      presenter_(board, *this) {
    registerWindowClass(kBoardClass, boardProcedure, "the board's window class");
    ground_ = ::CreateSolidBrush(colourRef(layout::kGroundColour));
    emptyGround_ = ::CreateSolidBrush(colourRef(layout::kEmptyCellColour));
    white_ = ::CreateSolidBrush(colourRef(layout::kTileColour));
    black_ = ::CreateSolidBrush(colourRef(layout::kGridColour));
    things_.name = wide(texts::kBoardName);
    things_.descriptions[BoardThings::kEmptyCellChild] = wide(texts::kEmptyCellDescription);

    // One window, made at its place and size: each window is calls that Wine carries to its
    // server. The board is the client area's width square: the grid and the cells inside it.
    const int side = dpi_.px(layout::kGameClientWidth);
    tileSide_ = dpi_.device(layout::pixels(layout::kTileSize));
    window_ = ::CreateWindowExW(0, kBoardClass, things_.name.c_str(), WS_CHILD | WS_VISIBLE, 0, 0,
                                side, side, parent, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    if (window_ == nullptr) {
        throwLastError("Creating the board's window");
    }
    ::SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    presenter_.showBoard();  // every tile and the empty cell where the board says
    names_.whenAsked([this] { presenter_.screenReaderCame(); });
}

BoardWindow::~BoardWindow() {
    if (accessible_ != nullptr) {
        accessible_->disconnect();  // a screen reader may hold it still
        accessible_->Release();
    }
    if (window_ != nullptr && ::IsWindow(window_)) {
        ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        ::DestroyWindow(window_);
    }
    ::DeleteObject(ground_);
    ::DeleteObject(emptyGround_);
    ::DeleteObject(white_);
    ::DeleteObject(black_);
}

void BoardWindow::setDpi(Dpi dpi, HFONT font) {
    font_ = font;
    if (dpi.dpi() == dpi_.dpi()) {
        // Everything stands where it was made or has moved to since: only the numbers' font is
        // new, and a window not on show yet is painted whole when it shows.
        if (::IsWindowVisible(window_)) {
            ::InvalidateRect(window_, nullptr, FALSE);
        }
        return;
    }
    dpi_ = dpi;
    // The board is the client area's width square: the grid and the cells inside it.
    const int side = dpi_.px(layout::kGameClientWidth);
    ::SetWindowPos(window_, nullptr, 0, 0, side, side, SWP_NOZORDER | SWP_NOACTIVATE);
    tileSide_ = dpi_.device(layout::pixels(layout::kTileSize));
    presenter_.showBoard();  // at this dpi
    ::InvalidateRect(window_, nullptr, FALSE);
}

void BoardWindow::move(long child, int left, int top) {
    RECT& place = things_.places[static_cast<std::size_t>(child)];
    const RECT now{left, top, left + tileSide_, top + tileSide_};
    if (::EqualRect(&place, &now)) {
        return;
    }
    // A board not on show yet is painted whole when it shows.
    const bool shown = ::IsWindowVisible(window_) != FALSE;
    if (shown) {
        ::InvalidateRect(window_, &place, FALSE);
    }
    place = now;
    if (shown) {
        ::InvalidateRect(window_, &place, FALSE);
    }
    if (names_.asked()) {
        ::NotifyWinEvent(EVENT_OBJECT_LOCATIONCHANGE, window_, OBJID_CLIENT, child);
    }
}

void BoardWindow::placeTile(board::TileIndex tile, int left, int top) {
    move(tile, left, top);
}

void BoardWindow::placeEmptyCell(int left, int top) {
    move(BoardThings::kEmptyCellChild, left, top);
}

void BoardWindow::nameTile(board::TileIndex tile, std::string_view name) {
    things_.names[static_cast<std::size_t>(tile)] = wide(name);
    ::NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, window_, OBJID_CLIENT, tile);
}

void BoardWindow::nameEmptyCell(std::string_view name) {
    things_.names[BoardThings::kEmptyCellChild] = wide(name);
    ::NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, window_, OBJID_CLIENT, BoardThings::kEmptyCellChild);
}

void BoardWindow::describeBoard(std::string_view description) {
    things_.description = wide(description);
    ::NotifyWinEvent(EVENT_OBJECT_DESCRIPTIONCHANGE, window_, OBJID_CLIENT, CHILDID_SELF);
}

void BoardWindow::startFrames() {
    ::SetTimer(window_, kGlideTimer, game::BoardMotion::kFrameMilliseconds, nullptr);
}

void BoardWindow::stopFrames() {
    ::KillTimer(window_, kGlideTimer);
}

std::int64_t BoardWindow::now() const {
    return static_cast<std::int64_t>(::GetTickCount64());
}

LRESULT BoardWindow::answerScreenReader(WPARAM wParam) {
    names_.screenReaderAsks();  // COM started, every name told
    if (accessible_ == nullptr) {
        accessible_ = new BoardAccessible(window_, things_);
    }
    return ::LresultFromObject(IID_IAccessible, wParam, accessible_);
}

void BoardWindow::paintBoard(HDC dc) const {
    RECT all;
    ::GetClientRect(window_, &all);
    ::FillRect(dc, &all, ground_);
    // The grid's runs as the game lays them out at this dpi's scale.
    for (const game::PixelRect& line : game::gridRuns(dpi_.scale())) {
        const RECT run{line.left, line.top, line.left + line.width, line.top + line.height};
        ::FillRect(dc, &run, black_);
    }
    // The empty cell lies under the tiles: one gliding out of it is drawn over it.
    ::FillRect(dc, &things_.places[BoardThings::kEmptyCellChild], emptyGround_);
    HGDIOBJ old = ::SelectObject(dc, font_);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, colourRef(layout::kTextColour));
    for (board::TileIndex i = 1; i <= board::kTileCount; ++i) {
        RECT face = things_.places[static_cast<std::size_t>(i)];
        ::FillRect(dc, &face, white_);
        const std::wstring caption = wide(texts::tileCaption(i));
        ::DrawTextW(dc, caption.c_str(), -1, &face, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    }
    ::SelectObject(dc, old);
}

void BoardWindow::paint() {
    PAINTSTRUCT painting;
    HDC dc = ::BeginPaint(window_, &painting);
    // Drawn off screen first, only the part to paint, then shown at once: no flicker.
    const RECT& part = painting.rcPaint;
    const int width = part.right - part.left;
    const int height = part.bottom - part.top;
    HDC memory = width > 0 && height > 0 ? ::CreateCompatibleDC(dc) : nullptr;
    HBITMAP bitmap = memory != nullptr ? ::CreateCompatibleBitmap(dc, width, height) : nullptr;
    if (bitmap != nullptr) {
        HGDIOBJ old = ::SelectObject(memory, bitmap);
        ::SetViewportOrgEx(memory, -part.left, -part.top, nullptr);
        paintBoard(memory);
        ::BitBlt(dc, part.left, part.top, width, height, memory, part.left, part.top, SRCCOPY);
        ::SelectObject(memory, old);
        ::DeleteObject(bitmap);
    } else if (width > 0 && height > 0) {
        paintBoard(dc);
    }
    if (memory != nullptr) {
        ::DeleteDC(memory);
    }
    ::EndPaint(window_, &painting);
}

LRESULT CALLBACK BoardWindow::boardProcedure(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
    BoardWindow* self = objectOf<BoardWindow>(window);
    if (self == nullptr) {
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    switch (message) {
        case WM_GETOBJECT:
            // The object id comes as a DWORD in the low half.
            if (static_cast<LONG>(static_cast<DWORD>(lParam)) == OBJID_CLIENT) {
                return self->answerScreenReader(wParam);
            }
            self->names_.screenReaderAsks();
            return ::DefWindowProcW(window, message, wParam, lParam);
        case WM_NCPAINT:
            return 0;  // no frame to paint
        case WM_ERASEBKGND:
            return 1;  // painted whole in WM_PAINT
        case WM_PAINT:
            self->paint();
            return 0;
        case WM_TIMER:
            if (wParam == kGlideTimer) {
                self->presenter_.frame();
            }
            return 0;
        case WM_LBUTTONDOWN: {
            // A tile where it is drawn; the ground and the empty cell are none.
            const long child =
                self->things_.childAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            self->clicked_(child >= 1 && child <= board::kTileCount
                               ? static_cast<board::TileIndex>(child)
                               : 0);
            return 0;
        }
        default:
            return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace tavlora::windows
