/*
 * Turns the layout's twips and 96-dpi pixels into whole device pixels. Every figure goes through
 * the same scaling and rounding, so tiles and grid lines agree on where a given pixel starts.
 */
#include "game/view/board_look.h"

#include <algorithm>
#include <cmath>

namespace tavlora::game {

int devicePixels(double pixels, double scale) {
    // Halves round away from zero: 37 pixels at scale 1.5 are 55.5 and become 56.
    return static_cast<int>(std::lround(pixels * scale));
}

int devicePixelsOfTwips(double twips, double scale) {
    return devicePixels(twips / layout::kTwipsPerPixel, scale);
}

int lineWidth(double scale) {
    return std::max(1, devicePixels(1, scale));
}

std::array<PixelRect, layout::kGridLines.size()> gridRuns(double scale) {
    std::array<PixelRect, layout::kGridLines.size()> runs{};
    const int width = lineWidth(scale);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const layout::Line& line = layout::kGridLines[i];
        const int left = std::min(layout::pixels(line.x1), layout::pixels(line.x2));
        const int right = std::max(layout::pixels(line.x1), layout::pixels(line.x2));
        const int top = std::min(layout::pixels(line.y1), layout::pixels(line.y2));
        const int bottom = std::max(layout::pixels(line.y1), layout::pixels(line.y2));
        const bool vertical = left == right;
        PixelRect& run = runs[i];
        run.left = devicePixels(left, scale);
        run.top = devicePixels(top, scale);
        // The end is scaled before the start is taken off, so the run stops where the next
        // designed pixel starts. At scale 1, a line from pixel 0 to 162 is 163 wide, both ends
        // included.
        run.width = vertical ? width : devicePixels(right + 1, scale) - run.left;
        run.height = vertical ? devicePixels(bottom + 1, scale) - run.top : width;
    }
    return runs;
}

board::CellPlace cellPlace(const board::Board& board, board::Cell cell) {
    return board::splitCoordinateText(board.positions()[static_cast<std::size_t>(cell)]);
}

}  // namespace tavlora::game
