#pragma once

#include <cstdint>
#include <string_view>

#include "board/tile.h"

namespace tavlora::game {

// A front end's board as the game's board presenter drives it: each call is carried out in the
// front end's own toolkit and decides nothing. Places are device pixels from the board's top
// left at the surface's scale. Like every call of the front end, none throws.
class BoardSurface {
public:
    // Device pixels per 96-dpi pixel at which the board is drawn now (1 at 96 dpi, 2 at 192).
    [[nodiscard]] virtual double scale() const = 0;
    // A tile's top left corner.
    virtual void placeTile(board::TileIndex tile, int left, int top) = 0;

    // What screen readers are told: the names asked only once a screen reader is there, the
    // empty cell's place at every move and layout all the same.
    virtual void nameTile(board::TileIndex tile, std::string_view name) = 0;
    virtual void describeBoard(std::string_view description) = 0;
    virtual void placeEmptyCell(int left, int top) = 0;
    virtual void nameEmptyCell(std::string_view name) = 0;
    // Spoken once, in the platform's way of telling a screen reader of an event.
    virtual void announce(std::string_view text) = 0;

    // While frames run, the front end calls the presenter's frame() every
    // BoardMotion::kFrameMilliseconds.
    virtual void startFrames() = 0;
    virtual void stopFrames() = 0;
    // Milliseconds on a steady clock.
    [[nodiscard]] virtual std::int64_t now() const = 0;

protected:
    ~BoardSurface() = default;
};

}  // namespace tavlora::game
