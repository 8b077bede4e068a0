#include "windows/board_window.h"

#include <algorithm>
#include <cmath>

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

// The cell's place, as the board's cell table gives it.
board::CellPlace placeOf(const board::Board& board, board::Cell cell) {
    return board::splitCoordinateText(board.positions()[static_cast<std::size_t>(cell)]);
}

// Ease-out: fast from the start, settling on the cell.
double eased(double progress) {
    const double rest = 1.0 - progress;
    return 1.0 - rest * rest * rest;
}

}  // namespace

BoardWindow::BoardWindow(HWND parent, const board::Board& board, AccessibleNames& names,
                         TileClicked clicked)
    : board_(board), names_(names), clicked_(std::move(clicked)) {
    registerWindowClass(kBoardClass, boardProcedure, "the board's window class");
    registerWindowClass(kTileClass, tileProcedure, "the tiles' window class");
    registerWindowClass(kEmptyCellClass, emptyCellProcedure, "the empty cell's window class");
    ground_ = ::CreateSolidBrush(colourRef(layout::kLightBlue));
    white_ = ::CreateSolidBrush(colourRef(layout::kWhite));
    black_ = ::CreateSolidBrush(colourRef(layout::kBlack));

    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    window_ = ::CreateWindowExW(0, kBoardClass, wide(texts::kBoardName).c_str(),
                                WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1, 1, parent,
                                nullptr, instance, nullptr);
    if (window_ == nullptr) {
        throwLastError("Creating the board's window");
    }
    ::SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    emptyCell_ = ::CreateWindowExW(0, kEmptyCellClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                                   0, 0, 1, 1, window_, nullptr, instance, nullptr);
    if (emptyCell_ == nullptr) {
        throwLastError("Creating the empty cell's window");
    }
    ::SetWindowLongPtrW(emptyCell_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    names_.setDescription(emptyCell_, texts::kEmptyCellDescription);
    for (board::TileIndex i = 1; i <= board::kTileCount; ++i) {
        // The window's text is the tile's name for screen readers, told anew after each move;
        // its face shows the number.
        HWND tile = ::CreateWindowExW(0, kTileClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                                      0, 0, 1, 1, window_, nullptr, instance, nullptr);
        if (tile == nullptr) {
            throwLastError("Creating the window of tile " + std::to_string(i));
        }
        ::SetWindowLongPtrW(tile, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        ::SetWindowLongPtrW(tile, GWLP_ID, i);
        tiles_[static_cast<std::size_t>(i)] = tile;
    }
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
    ::DeleteObject(white_);
    ::DeleteObject(black_);
}

void BoardWindow::setDpi(Dpi dpi, HFONT font) {
    dpi_ = dpi;
    font_ = font;
    // The board is the client area's width square: the grid and the cells inside it.
    const int side = dpi_.px(layout::kGameClientWidth);
    ::SetWindowPos(window_, nullptr, 0, 0, side, side, SWP_NOZORDER | SWP_NOACTIVATE);
    const int tileSide = dpi_.device(layout::pixels(layout::kTileSize));
    for (board::TileIndex i = 1; i <= board::kTileCount; ++i) {
        ::SetWindowPos(tiles_[static_cast<std::size_t>(i)], nullptr, 0, 0, tileSide, tileSide,
                       SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    }
    ::SetWindowPos(emptyCell_, nullptr, 0, 0, tileSide, tileSide,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    showBoard();
    ::InvalidateRect(window_, nullptr, TRUE);
}

void BoardWindow::placeTile(board::TileIndex tile, float left, float top) {
    ::SetWindowPos(tiles_[static_cast<std::size_t>(tile)], nullptr, dpi_.px(left), dpi_.px(top), 0,
                   0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
}

void BoardWindow::showBoard() {
    ::KillTimer(window_, kGlideTimer);
    for (board::TileIndex i = 1; i <= board::kTileCount; ++i) {
        glides_[static_cast<std::size_t>(i)].running = false;
        placeTile(i, board_.tile(i).Left, board_.tile(i).Top);
    }
    describeBoard();
}

void BoardWindow::glide(board::TileIndex tile, board::Cell from) {
    const board::CellPlace start = placeOf(board_, from);
    Glide& glide = glides_[static_cast<std::size_t>(tile)];
    glide.running = true;
    glide.fromLeft = start.left;
    glide.fromTop = start.top;
    // The first frame after the key already shows the tile on its way.
    glide.started = ::GetTickCount64() - kFrameMilliseconds;
    ::SetTimer(window_, kGlideTimer, kFrameMilliseconds, nullptr);
    stepGlides();
    describeBoard();
}

void BoardWindow::completeGlides() {
    ::KillTimer(window_, kGlideTimer);
    for (board::TileIndex i = 1; i <= board::kTileCount; ++i) {
        Glide& glide = glides_[static_cast<std::size_t>(i)];
        if (glide.running) {
            glide.running = false;
            placeTile(i, board_.tile(i).Left, board_.tile(i).Top);  // at rest, the model
        }
    }
}

void BoardWindow::stepGlides() {
    const std::uint64_t now = ::GetTickCount64();
    bool anyRunning = false;
    for (board::TileIndex i = 1; i <= board::kTileCount; ++i) {
        Glide& glide = glides_[static_cast<std::size_t>(i)];
        if (!glide.running) {
            continue;
        }
        const double progress =
            std::min(1.0, static_cast<double>(now - glide.started) / kGlideMilliseconds);
        const board::Tile& tile = board_.tile(i);
        const double along = eased(progress);
        const auto between = [along](float from, float to) {
            return static_cast<float>(from + (to - from) * along);
        };
        placeTile(i, between(glide.fromLeft, tile.Left), between(glide.fromTop, tile.Top));
        glide.running = progress < 1.0;
        anyRunning = anyRunning || glide.running;
    }
    if (!anyRunning) {
        ::KillTimer(window_, kGlideTimer);
    }
}

void BoardWindow::describeBoard() {
    for (board::TileIndex i = 1; i <= board::kTileCount; ++i) {
        const board::Cell cell = board_.cellOf(i);
        std::string name = texts::tileName(i, cell);
        if (cell != 0 && name != tileNames_[static_cast<std::size_t>(i)]) {
            ::SetWindowTextW(tiles_[static_cast<std::size_t>(i)], wide(name).c_str());
            tileNames_[static_cast<std::size_t>(i)] = std::move(name);
        }
    }
    std::string description = texts::boardDescription(board_);
    if (description != description_) {
        names_.setDescription(window_, description);
        description_ = std::move(description);
    }
    const board::Cell empty = board_.findEmptypos();
    if (empty != 0) {
        const board::CellPlace place = placeOf(board_, empty);
        ::SetWindowPos(emptyCell_, HWND_BOTTOM, dpi_.px(static_cast<int>(place.left)),
                       dpi_.px(static_cast<int>(place.top)), 0, 0, SWP_NOACTIVATE | SWP_NOSIZE);
        std::string name = texts::emptyCellName(empty);
        if (name != emptyCellName_) {
            ::SetWindowTextW(emptyCell_, wide(name).c_str());
            emptyCellName_ = std::move(name);
        }
    }
}

void BoardWindow::paintBoard(HDC dc) const {
    RECT all;
    ::GetClientRect(window_, &all);
    ::FillRect(dc, &all, ground_);
    // One-pixel lines as filled runs, so both ends are drawn exactly where designed. Scaled,
    // every line is as wide as the others: the scale rounded, from the device pixel where its
    // designed pixel starts.
    const int width = dpi_.lineWidth();
    for (const layout::Line& line : layout::kGridLines) {
        const int left = std::min(layout::pixels(line.x1), layout::pixels(line.x2));
        const int right = std::max(layout::pixels(line.x1), layout::pixels(line.x2));
        const int top = std::min(layout::pixels(line.y1), layout::pixels(line.y2));
        const int bottom = std::max(layout::pixels(line.y1), layout::pixels(line.y2));
        const bool vertical = left == right;
        RECT run;
        run.left = dpi_.device(left);
        run.top = dpi_.device(top);
        run.right = vertical ? run.left + width : dpi_.device(right + 1);
        run.bottom = vertical ? dpi_.device(bottom + 1) : run.top + width;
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
    ::SetTextColor(dc, colourRef(layout::kBlack));
    ::DrawTextW(dc, caption.c_str(), -1, &all, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    ::SelectObject(dc, old);
}

LRESULT CALLBACK BoardWindow::boardProcedure(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
    BoardWindow* self = objectOf<BoardWindow>(window);
    if (self == nullptr) {
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    switch (message) {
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
    BoardWindow* self = objectOf<BoardWindow>(window);
    if (self == nullptr) {
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    switch (message) {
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
    BoardWindow* self = objectOf<BoardWindow>(window);
    if (self == nullptr) {
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    switch (message) {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            // Nothing stands there: the board's ground.
            PAINTSTRUCT paint;
            HDC dc = ::BeginPaint(window, &paint);
            ::FillRect(dc, &paint.rcPaint, self->ground_);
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
