#pragma once

#include <array>

#include "board/board.h"
#include "game/view/layout.h"

// What the board looks like at a screen's scale, worked out once for every front end: each
// front end only turns these device pixels into its own drawing calls.
namespace tavlora::game {

// A rectangle in device pixels.
struct PixelRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool operator==(const PixelRect&) const = default;
};

// A 96-dpi pixel figure (or a fraction of one, on a glide) in device pixels at scale (device
// pixels per 96-dpi pixel: 1 at 96 dpi, 2 at 192): whole 96-dpi pixels scaled, so that
// neighbouring places stay exactly as far apart as designed.
[[nodiscard]] int devicePixels(double pixels, double scale);
// A twips figure in device pixels at scale.
[[nodiscard]] int devicePixelsOfTwips(double twips, double scale);
// The width of a one-pixel line: the scale rounded, never less than one device pixel.
[[nodiscard]] int lineWidth(double scale);
// The grid's lines as filled runs, so that both ends are drawn exactly where designed and every
// line is as wide as the others, from the device pixel where its designed pixel starts.
[[nodiscard]] std::array<PixelRect, layout::kGridLines.size()> gridRuns(double scale);
// Where a cell stands on the board, in twips, as the board's cell table gives it.
[[nodiscard]] board::CellPlace cellPlace(const board::Board& board, board::Cell cell);

}  // namespace tavlora::game
