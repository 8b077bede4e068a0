#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "board/board.h"

// How the board moves, for every front end: a moved tile glides from the cell it left to its
// new one, fast from the start and settling on the cell; the front end runs a frame timer, asks
// where the tiles stand at each frame and draws them there.
namespace tavlora::game {

// A place on the board in twips, between cells while a tile glides.
struct TwipsPlace {
    double left = 0;
    double top = 0;

    bool operator==(const TwipsPlace&) const = default;
};

// Ease-out cubic: progress 0 to 1 in time becomes 0 to 1 along the way.
[[nodiscard]] double easedOut(double progress);

// One tile's glide.
class Glide {
public:
    static constexpr int kMilliseconds = 100;
    // The first frame after the key already shows the tile this far on its way.
    static constexpr int kFirstFrameMilliseconds = 16;

    Glide() = default;
    // Starts at now (milliseconds on any steady clock).
    Glide(TwipsPlace from, TwipsPlace to, std::int64_t now);

    // Where the tile stands at now: its cell once the glide is over.
    [[nodiscard]] TwipsPlace placeAt(std::int64_t now) const;
    [[nodiscard]] bool overAt(std::int64_t now) const;
    [[nodiscard]] TwipsPlace to() const { return to_; }

private:
    TwipsPlace from_;
    TwipsPlace to_;
    std::int64_t started_ = 0;
};

// Every tile's glide on the board.
class BoardMotion {
public:
    // How often a front end draws a frame while any tile glides.
    static constexpr int kFrameMilliseconds = 16;

    // The tile starts to glide from the cell it left to the cell it stands on now.
    void startGlide(const board::Board& board, board::TileIndex tile, board::Cell from,
                    std::int64_t now);
    // A tile and where it stands.
    struct Frame {
        board::TileIndex tile;
        TwipsPlace place;
    };
    // Where each gliding tile stands at now; glides that reached their cells end, shown there.
    [[nodiscard]] std::vector<Frame> step(std::int64_t now);
    [[nodiscard]] bool gliding() const;
    // Ends every glide at once: the tiles that were gliding, each at its cell.
    [[nodiscard]] std::vector<Frame> completeAll();
    // Forgets every glide (the board was laid out anew and is shown whole).
    void clear();

private:
    std::array<Glide, board::kTileCount + 1> glides_{};  // element 0 unused
    std::array<bool, board::kTileCount + 1> running_{};
};

}  // namespace tavlora::game
