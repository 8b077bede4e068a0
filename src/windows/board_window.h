#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "board/board.h"
#include "game/board_display.h"
#include "game/board_motion.h"
#include "game/board_names.h"
#include "windows/accessible_names.h"
#include "windows/dpi.h"

namespace tavlora::windows {

// The board of the game window: the light blue ground and the grid lines drawn exactly at their
// twips, and a small window per tile, white with its number at the top left, standing where the
// board says and gliding from cell to cell. The empty cell is a window of its own too, for
// screen readers. Each window's text is what screen readers call it ("Board", "7, row 2,
// column 3", "Empty, row 4, column 4"); the board's rows and the empty cell's use are their
// descriptions. None of them ever takes the keyboard focus: every key stays the game window's.
class BoardWindow : public game::BoardDisplay {
public:
    // A press of the left button on a tile, or with 0 on the board's ground or the empty cell.
    using TileClicked = std::function<void(board::TileIndex)>;

    // Made at its place and size for dpi, every tile where the board says.
    BoardWindow(HWND parent, const board::Board& board, AccessibleNames& names, Dpi dpi,
                TileClicked clicked);
    ~BoardWindow();
    BoardWindow(const BoardWindow&) = delete;
    BoardWindow& operator=(const BoardWindow&) = delete;

    [[nodiscard]] HWND handle() const { return window_; }

    // Sizes and places everything for the monitor's dpi, the tiles' numbers in font.
    void setDpi(Dpi dpi, HFONT font);
    void showBoard() override;
    void showMove(board::TileIndex tile, board::Cell from) override;
    void completeGlides() override;

private:
    static LRESULT CALLBACK boardProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK tileProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK emptyCellProcedure(HWND window, UINT message, WPARAM wParam,
                                               LPARAM lParam);
    // A screen reader asking any of the board's windows makes the names told.
    void noteScreenReader(UINT message);
    void paintBoard(HDC dc) const;
    void paintTile(HWND tile, HDC dc) const;
    void placeTile(board::TileIndex tile, double left, double top);
    // Each gliding tile where it stands now.
    void stepGlides();
    // Where the empty cell's window stands at dpi_: where the empty cell is, else the top left.
    [[nodiscard]] POINT emptyCellPlace() const;
    // The empty cell's window where the empty cell is.
    void placeEmptyCell();
    // Tells screen readers what changed of the tiles, the empty cell and the board's rows.
    void describeBoard();

    const board::Board& board_;
    AccessibleNames& names_;
    TileClicked clicked_;
    HWND window_ = nullptr;
    HWND emptyCell_ = nullptr;
    std::array<HWND, board::kTileCount + 1> tiles_{};  // element 0 unused
    game::BoardMotion motion_;
    game::BoardNames boardNames_;
    Dpi dpi_{96};
    int tileSide_ = 1;  // at dpi_
    HFONT font_ = nullptr;
    HBRUSH ground_ = nullptr;
    HBRUSH emptyGround_ = nullptr;
    HBRUSH white_ = nullptr;
    HBRUSH black_ = nullptr;
};

}  // namespace tavlora::windows
