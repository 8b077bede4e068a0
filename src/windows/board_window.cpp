#include "windows/board_window.h"

#include <algorithm>
#include <cmath>

#include "game/board_look.h"
#include "game/layout.h"
#include "game/texts.h"
#include "windows/look.h"
#include "windows/wide_text.h"
#include "windows/window_class.h"
#include "windows/windows_error.h"

namespace tavlora::windows {

namespace {

namespace layout = game::layout;
namespace texts = game::texts;

constexpr wchar_t kBoardClass[] = L"TavloraBoard";
constexpr wchar_t kTileClass[] = L"TavloraTile";
constexpr wchar_t kEmptyCellClass[] = L"TavloraEmptyCell";
constexpr UINT_PTR kGlideTimer = 1;

template <typename T>
T* objectOf(HWND window) {
    return reinterpret_cast<T*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
}

}  // namespace

BoardWindow::BoardWindow(HWND parent, const board::Board& board, AccessibleNames& names, Dpi dpi,
                         TileClicked clicked)
    : board_(board), names_(names), clicked_(std::move(clicked)), dpi_(dpi) {
    registerWindowClass(kBoardClass, boardProcedure, "the board's window class");
    registerWindowClass(kTileClass, tileProcedure, "the tiles' window class");
    registerWindowClass(kEmptyCellClass, emptyCellProcedure, "the empty cell's window class");
    ground_ = ::CreateSolidBrush(colourRef(layout::kGroundColour));
    emptyGround_ = ::CreateSolidBrush(colourRef(layout::kEmptyCellColour));
    white_ = ::CreateSolidBrush(colourRef(layout::kTileColour));
    black_ = ::CreateSolidBrush(colourRef(layout::kGridColour));

    // Each window made at its place and size: a move is one more call that Wine carries to its
    // server. The board is the client area's width square: the grid and the cells inside it.
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    const int side = dpi_.px(layout::kGameClientWidth);
    tileSide_ = dpi_.device(layout::pixels(layout::kTileSize));
    window_ = ::CreateWindowExW(0, kBoardClass, wide(texts::kBoardName).c_str(),
                                WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, side, side, parent,
                                nullptr, instance, nullptr);
    if (window_ == nullptr) {
        throwLastError("Creating the board's window");
    }
    // The cells find the board as their parent's object, and a tile's number is its window's id,
    // given as it is made: one call a tile, which Wine carries to its server, in place of three.
    ::SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    const POINT emptyAt = emptyCellPlace();
    emptyCell_ = ::CreateWindowExW(0, kEmptyCellClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                                   emptyAt.x, emptyAt.y, tileSide_, tileSide_, window_, nullptr,
                                   instance, nullptr);
    if (emptyCell_ == nullptr) {
        throwLastError("Creating the empty cell's window");
    }
    names_.setDescription(emptyCell_, texts::kEmptyCellDescription);
    for (board::TileIndex i = 1; i <= board::kTileCount; ++i) {
        // The window's text is the tile's name for screen readers, told from the first time one
        // asks and anew after each move; its face shows the number.
        HWND tile = ::CreateWindowExW(
            0, kTileClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
            dpi_.px(static_cast<float>(board_.tile(i).Left)),
            dpi_.px(static_cast<float>(board_.tile(i).Top)), tileSide_, tileSide_, window_,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(i)), instance, nullptr);
        if (tile == nullptr) {
            throwLastError("Creating the window of tile " + std::to_string(i));
        }
        tiles_[static_cast<std::size_t>(i)] = tile;
    }
    names_.whenAsked([this] { describeBoard(); });
}

BoardWindow::~BoardWindow() {
    if (window_ != nullptr && ::IsWindow(window_)) {
        for (HWND tile : tiles_) {
            names_.forget(tile);
        }
        names_.forget(emptyCell_);
        names_.forget(window_);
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
            ::RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
        }
        return;
    }
    dpi_ = dpi;
    // The board is the client area's width square: the grid and the cells inside it.
    const int side = dpi_.px(layout::kGameClientWidth);
    ::SetWindowPos(window_, nullptr, 0, 0, side, side, SWP_NOZORDER | SWP_NOACTIVATE);
    // Each tile sized where it is placed: one call a window, which Wine carries to its server.
    tileSide_ = dpi_.device(layout::pixels(layout::kTileSize));
    ::SetWindowPos(emptyCell_, nullptr, 0, 0, tileSide_, tileSide_,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    showBoard();
    ::InvalidateRect(window_, nullptr, TRUE);
}

void BoardWindow::placeTile(board::TileIndex tile, double left, double top) {
    ::SetWindowPos(tiles_[static_cast<std::size_t>(tile)], nullptr,
                   dpi_.px(static_cast<float>(left)), dpi_.px(static_cast<float>(top)), tileSide_,
                   tileSide_, SWP_NOZORDER | SWP_NOACTIVATE);
}

POINT BoardWindow::emptyCellPlace() const {
    const board::Cell empty = board_.findEmptypos();
    if (empty == 0) {
        return {0, 0};
    }
    const board::CellPlace place = game::cellPlace(board_, empty);
    return {dpi_.px(static_cast<int>(place.left)), dpi_.px(static_cast<int>(place.top))};
}

void BoardWindow::placeEmptyCell() {
    if (board_.findEmptypos() != 0) {
        const POINT at = emptyCellPlace();
        ::SetWindowPos(emptyCell_, HWND_BOTTOM, at.x, at.y, 0, 0, SWP_NOACTIVATE | SWP_NOSIZE);
    }
}

void BoardWindow::showBoard() {
    ::KillTimer(window_, kGlideTimer);
    motion_.clear();
    for (board::TileIndex i = 1; i <= board::kTileCount; ++i) {
        placeTile(i, board_.tile(i).Left, board_.tile(i).Top);
    }
    placeEmptyCell();  // at this dpi, wherever it stood
    describeBoard();
}

void BoardWindow::showMove(board::TileIndex tile, board::Cell from) {
    motion_.startGlide(board_, tile, from, static_cast<std::int64_t>(::GetTickCount64()));
    ::SetTimer(window_, kGlideTimer, game::BoardMotion::kFrameMilliseconds, nullptr);
    stepGlides();  // the first frame after the key already shows the tile on its way
    describeBoard();
}

void BoardWindow::completeGlides() {
    ::KillTimer(window_, kGlideTimer);
    for (const game::BoardMotion::Frame& frame : motion_.completeAll()) {
        placeTile(frame.tile, frame.place.left, frame.place.top);  // at rest, the model
    }
}

void BoardWindow::stepGlides() {
    for (const game::BoardMotion::Frame& frame :
         motion_.step(static_cast<std::int64_t>(::GetTickCount64()))) {
        placeTile(frame.tile, frame.place.left, frame.place.top);
    }
    if (!motion_.gliding()) {
        ::KillTimer(window_, kGlideTimer);
    }
}

void BoardWindow::describeBoard() {
    if (!names_.asked()) {
        placeEmptyCell();  // the names wait for a screen reader, the cell's place does not
        return;
    }
    const game::BoardNames::Changes changes = boardNames_.update(board_);
    for (const auto& [tile, name] : changes.tiles) {
        ::SetWindowTextW(tiles_[static_cast<std::size_t>(tile)], wide(name).c_str());
    }
    if (changes.description) {
        names_.setDescription(window_, *changes.description);
    }
    if (changes.emptyCell) {
        placeEmptyCell();
    }
    if (changes.emptyCellName) {
        ::SetWindowTextW(emptyCell_, wide(*changes.emptyCellName).c_str());
    }
}

void BoardWindow::noteScreenReader(UINT message) {
    if (message == WM_GETOBJECT) {
        names_.screenReaderAsks();  // then answered as Windows answers it
    }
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
}

void BoardWindow::paintTile(HWND tile, HDC dc) const {
    RECT all;
    ::GetClientRect(tile, &all);
    ::FillRect(dc, &all, white_);
    const std::wstring caption =
        wide(texts::tileCaption(static_cast<board::TileIndex>(::GetWindowLongPtrW(tile, GWLP_ID))));
    HGDIOBJ old = ::SelectObject(dc, font_);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, colourRef(layout::kTextColour));
    ::DrawTextW(dc, caption.c_str(), -1, &all, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(dc, old);
}

LRESULT CALLBACK BoardWindow::boardProcedure(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
    BoardWindow* self = objectOf<BoardWindow>(window);
    if (self == nullptr) {
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    self->noteScreenReader(message);
    switch (message) {
        case WM_NCPAINT:
            return 0;  // no frame to paint
        case WM_ERASEBKGND:
            return 1;  // painted whole in WM_PAINT
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = ::BeginPaint(window, &paint);
            // Drawn off screen first, then shown at once: no flicker.
            RECT all;
            ::GetClientRect(window, &all);
            HDC memory = ::CreateCompatibleDC(dc);
            HBITMAP bitmap = ::CreateCompatibleBitmap(dc, all.right, all.bottom);
            if (memory != nullptr && bitmap != nullptr) {
                HGDIOBJ old = ::SelectObject(memory, bitmap);
                self->paintBoard(memory);
                ::BitBlt(dc, 0, 0, all.right, all.bottom, memory, 0, 0, SRCCOPY);
                ::SelectObject(memory, old);
            } else {
                self->paintBoard(dc);
            }
            if (bitmap != nullptr) {
                ::DeleteObject(bitmap);
            }
            if (memory != nullptr) {
                ::DeleteDC(memory);
            }
            ::EndPaint(window, &paint);
            return 0;
        }
        case WM_TIMER:
            if (wParam == kGlideTimer) {
                self->stepGlides();
            }
            return 0;
        case WM_LBUTTONDOWN:
            self->clicked_(0);
            return 0;
        default:
            return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

LRESULT CALLBACK BoardWindow::tileProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
    BoardWindow* self = objectOf<BoardWindow>(::GetParent(window));
    if (self == nullptr) {
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    self->noteScreenReader(message);
    switch (message) {
        case WM_NCPAINT:
            return 0;  // no frame to paint
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = ::BeginPaint(window, &paint);
            self->paintTile(window, dc);
            ::EndPaint(window, &paint);
            return 0;
        }
        case WM_LBUTTONDOWN:
            self->clicked_(static_cast<board::TileIndex>(::GetWindowLongPtrW(window, GWLP_ID)));
            return 0;
        default:
            return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

LRESULT CALLBACK BoardWindow::emptyCellProcedure(HWND window, UINT message, WPARAM wParam,
                                                 LPARAM lParam) {
    BoardWindow* self = objectOf<BoardWindow>(::GetParent(window));
    if (self == nullptr) {
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    self->noteScreenReader(message);
    switch (message) {
        case WM_NCPAINT:
            return 0;  // no frame to paint
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            // Nothing stands there: the empty cell's ground.
            PAINTSTRUCT paint;
            HDC dc = ::BeginPaint(window, &paint);
            ::FillRect(dc, &paint.rcPaint, self->emptyGround_);
            ::EndPaint(window, &paint);
            return 0;
        }
        case WM_LBUTTONDOWN:
            self->clicked_(0);
            return 0;
        default:
            return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace tavlora::windows
