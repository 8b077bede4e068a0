/*
 * Drives a surface from the board's state: layouts and moves come in, and placements, names and
 * announcements go out. A move starts a glide, whose frames then run on the surface's timer until
 * no tile glides. Tile names and the empty cell's place follow the board at once, without waiting
 * for the glide to end.
 */
#include "game/view/board_presenter.h"

#include "game/view/board_look.h"

namespace tavlora::game {

BoardPresenter::BoardPresenter(const board::Board& board, BoardSurface& surface)
    : board_(board), surface_(surface) {}

void BoardPresenter::showBoard() {
    surface_.stopFrames();
    // Glides are dropped before the tiles are placed; a later frame would otherwise pull a tile
    // back onto its old way.
    motion_.clear();
    placeEveryTileAtRest();
    placeEmptyCell();
    tell(After::Layout);
}

void BoardPresenter::showMove(board::TileIndex tile, board::Cell from) {
    // The board must have made the move already: the glide's end, the empty cell and the new names
    // are all read from it.
    motion_.startGlide(board_, tile, from, surface_.now());
    frame();  // the first frame after the key already shows the tile on its way
    if (motion_.gliding()) {
        surface_.startFrames();
    }
    placeEmptyCell();
    tell(After::Move);
}

void BoardPresenter::completeGlides() {
    surface_.stopFrames();
    for (const BoardMotion::Frame& frame : motion_.completeAll()) {
        placeTile(frame.tile, frame.place);  // at rest the screen shows the model
    }
}

void BoardPresenter::frame() {
    for (const BoardMotion::Frame& frame : motion_.step(surface_.now())) {
        placeTile(frame.tile, frame.place);
    }
    if (!motion_.gliding()) {
        surface_.stopFrames();
    }
}

void BoardPresenter::redraw() {
    // The order matters: this puts gliding tiles on their target cells too, and the frame that
    // follows moves them back to where they are on their way.
    placeEveryTileAtRest();
    frame();  // the gliding ones where they are now
    placeEmptyCell();
}

void BoardPresenter::screenReaderCame() {
    if (screenReader_) {
        return;
    }
    // Set before telling, which does nothing while the flag is off.
    screenReader_ = true;
    tell(After::Layout);
}

void BoardPresenter::placeTile(board::TileIndex tile, TwipsPlace place) {
    const double scale = surface_.scale();
    surface_.placeTile(tile, devicePixelsOfTwips(place.left, scale),
                       devicePixelsOfTwips(place.top, scale));
}

void BoardPresenter::placeEveryTileAtRest() {
    for (board::TileIndex tile = 1; tile <= board::kTileCount; ++tile) {
        const board::Tile& at = board_.tile(tile);
        placeTile(tile, {static_cast<double>(at.Left), static_cast<double>(at.Top)});
    }
}

void BoardPresenter::placeEmptyCell() {
    const board::Cell empty = board_.findEmptypos();
    if (empty == 0) {
        return;  // no empty cell on the board: its window stays where it was
    }
    const board::CellPlace at = cellPlace(board_, empty);
    const double scale = surface_.scale();
    surface_.placeEmptyCell(devicePixelsOfTwips(at.left, scale),
                            devicePixelsOfTwips(at.top, scale));
}

void BoardPresenter::tell(After after) {
    if (!screenReader_) {
        return;  // named all at once when a screen reader comes
    }
    // Asked only when the changes will be told, since the update counts them as told.
    const BoardNames::Changes changes = names_.update(board_);
    for (const auto& [tile, name] : changes.tiles) {
        surface_.nameTile(tile, name);
    }
    if (changes.description) {
        surface_.describeBoard(*changes.description);
    }
    if (changes.emptyCellName) {
        surface_.nameEmptyCell(*changes.emptyCellName);
    }
    // Names are set before anything is spoken. A move speaks the changed tile names, a layout only
    // the description, and nothing is spoken when these did not change.
    if (after == After::Move) {
        for (const auto& [tile, name] : changes.tiles) {
            surface_.announce(name);
        }
    } else if (changes.description) {
        surface_.announce(*changes.description);
    }
}

}  // namespace tavlora::game
