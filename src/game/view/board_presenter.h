#pragma once

#include "board/board.h"
#include "game/board_display.h"
#include "game/view/board_motion.h"
#include "game/view/board_names.h"
#include "game/view/board_surface.h"

namespace tavlora::game {

// The board as every front end shows it, played once: the glides and their frames on the
// surface's clock, each tile's place in device pixels at the surface's scale, the empty cell's
// place, and what screen readers are told. The front end's board is only the surface: it
// places, names and announces what it is told, and calls frame() on its timer while frames run.
//
// Names are made only once a screen reader came (screenReaderCame), all at once then, and kept
// right from there on. After a move each tile it slid is announced by its new name, in the
// order the tiles slid; after the board was laid out anew, its description.
class BoardPresenter : public BoardDisplay {
public:
    BoardPresenter(const board::Board& board, BoardSurface& surface);

    void showBoard() override;
    void showMove(board::TileIndex tile, board::Cell from) override;
    void completeGlides() override;

    // One frame: each gliding tile where it stands now; the frames stop once none glides.
    void frame();
    [[nodiscard]] bool gliding() const { return motion_.gliding(); }
    // The surface's scale changed: everything placed again, gliding tiles where they are now.
    void redraw();
    // A screen reader is there: every name is told now, and kept right from now on.
    void screenReaderCame();

private:
    void placeTile(board::TileIndex tile, TwipsPlace place);
    // Every tile where the board has it, glides or not.
    void placeEveryTileAtRest();
    void placeEmptyCell();
    // Names what changed, then announces a move's slid tile or the board laid out anew.
    enum class After { Move, Layout };
    void tell(After after);

    const board::Board& board_;
    BoardSurface& surface_;
    BoardMotion motion_;
    BoardNames names_;
    bool screenReader_ = false;
};

}  // namespace tavlora::game
