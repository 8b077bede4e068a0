#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "board/board.h"
#include "game/board_display.h"
#include "game/board_motion.h"
#include "game/board_names.h"
#include "windows/accessible_names.h"
#include "windows/board_accessible.h"
#include "windows/dpi.h"

namespace tavlora::windows {

// The board of the game window, one window that draws it all: the light blue ground and the
// grid lines exactly at their twips, and each tile, white with its number at the top left,
// standing where the board says and gliding from cell to cell. Screen readers get the board's
// accessible object, whose children are the tiles and the empty cell: "Board", "7, row 2,
// column 3", "Empty, row 4, column 4", the board's rows and the empty cell's use as the
// descriptions. It never takes the keyboard focus: every key stays the game window's.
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
    // The board's accessible object for a screen reader's WM_GETOBJECT.
    LRESULT answerScreenReader(WPARAM wParam);
    void paint();
    void paintBoard(HDC dc) const;
    // Everything the board draws and tells goes through these, in device pixels.
    [[nodiscard]] double scale() const { return dpi_.scale(); }
    void placeTile(board::TileIndex tile, int left, int top);
    void nameTile(board::TileIndex tile, std::string_view name);
    void describeBoard(std::string_view description);
    void placeEmptyCell(int left, int top);
    void nameEmptyCell(std::string_view name);
    // Each change is announced as it is told: nothing more to speak.
    void announce(std::string_view) {}
    void startFrames();
    void stopFrames();
    [[nodiscard]] std::int64_t now() const;
    // A thing's place changed: what was there and what is there now are drawn anew.
    void move(long child, int left, int top);

    // A tile at its place in twips.
    void placeTileAt(board::TileIndex tile, double left, double top);
    // Each gliding tile where it stands now.
    void stepGlides();
    // Where the empty cell stands at dpi_: where the empty cell is, else the top left.
    [[nodiscard]] POINT emptyCellPlace() const;
    // The empty cell where the empty cell is.
    void placeEmptyCell();
    // Tells screen readers what changed of the tiles, the empty cell and the board's rows.
    void describeBoard();

    const board::Board& board_;
    AccessibleNames& names_;
    TileClicked clicked_;
    HWND window_ = nullptr;
    BoardThings things_;
    BoardAccessible* accessible_ = nullptr;  // made at the first WM_GETOBJECT
    game::BoardMotion motion_;
    game::BoardNames boardNames_;
    Dpi dpi_{96};
    int tileSide_ = 1;  // at dpi_
    HFONT font_ = nullptr;
    HBRUSH ground_ = nullptr;
    HBRUSH white_ = nullptr;
    HBRUSH black_ = nullptr;
};

}  // namespace tavlora::windows
