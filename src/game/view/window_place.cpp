/*
 * Places the table window beside the game window and pushes it back onto the work area when one is
 * known.
 */
#include "game/view/window_place.h"

#include <algorithm>

namespace tavlora::game {

ScreenRect keptOnWorkArea(ScreenRect window, ScreenRect workArea) {
    // The left edge is applied last and so wins: a 1200-wide window on a 1000-wide area starting
    // at 0 gets min(50, -200), then max(0, -200), which is 0.
    window.left = std::max(workArea.left, std::min(window.left, workArea.right() - window.width));
    window.top = std::max(workArea.top, std::min(window.top, workArea.bottom() - window.height));
    return window;
}

ScreenRect tableWindowPlace(int gameClientLeft, int gameClientTop, int offsetLeft, int offsetTop,
                            ScreenRect frame, std::optional<ScreenRect> workArea) {
    const ScreenRect designed{gameClientLeft + offsetLeft + frame.left,
                              gameClientTop + offsetTop + frame.top, frame.width, frame.height};
    return workArea ? keptOnWorkArea(designed, *workArea) : designed;
}

}  // namespace tavlora::game
