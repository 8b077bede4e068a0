#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "board/board.h"
#include "game/view/board_presenter.h"
#include "game/view/board_surface.h"
#include "windows/accessible_names.h"
#include "windows/board_accessible.h"
#include "windows/dpi.h"

namespace tavlora::windows {

// The board of the game window, one window that draws it all: the light blue ground and the
// grid lines exactly at their twips, and each tile, white with its number at the top left,
// standing where the board says and gliding from cell to cell. Screen readers get the board's
// accessible object, whose children are the tiles and the empty cell: "Board", "7, row 2,
// column 3", "Empty, row 4, column 4", the board's rows and the empty cell's use as the
// descriptions. Everything stands and is named where the game's board presenter tells it. It never
// takes the keyboard focus: every key stays the game window's.
class BoardWindow : private game::BoardSurface {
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
    // What the game tells of each move.
    game::BoardPresenter& presenter() { return presenter_; }

private:
    static LRESULT CALLBACK boardProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // The board's accessible object for a screen reader's WM_GETOBJECT.
    LRESULT answerScreenReader(WPARAM wParam);
    void paint();
    void paintBoard(HDC dc) const;
    [[nodiscard]] double scale() const override { return dpi_.scale(); }
    void placeTile(board::TileIndex tile, int left, int top) override;
    void nameTile(board::TileIndex tile, std::string_view name) override;
    void describeBoard(std::string_view description) override;
    void placeEmptyCell(int left, int top) override;
    void nameEmptyCell(std::string_view name) override;
    // Each change is announced as it is told: nothing more to speak.
    void announce(std::string_view /*text*/) override {}
    void startFrames() override;
    void stopFrames() override;
    [[nodiscard]] std::int64_t now() const override;
    // A thing's place changed: what was there and what is there now are drawn anew.
    void move(long child, int left, int top);

    const board::Board& board_;
    AccessibleNames& names_;
    TileClicked clicked_;
    HWND window_ = nullptr;
    BoardThings things_;
    BoardAccessible* accessible_ = nullptr;  // made at the first WM_GETOBJECT
    Dpi dpi_{96};
    int tileSide_ = 1;  // at dpi_
    HFONT font_ = nullptr;
    HBRUSH ground_ = nullptr;
    HBRUSH emptyGround_ = nullptr;
    HBRUSH white_ = nullptr;
    HBRUSH black_ = nullptr;
    game::BoardPresenter presenter_;
};

}  // namespace tavlora::windows
