#pragma once

#include <optional>

namespace tavlora::game {

// A rectangle on the screen, in the front end's pixels (right and bottom exclusive).
struct ScreenRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    [[nodiscard]] int right() const { return left + width; }
    [[nodiscard]] int bottom() const { return top + height; }
    bool operator==(const ScreenRect&) const = default;
};

// A window moved as little as it takes onto the work area (the screen less its panels): wholly
// on it where it fits, else its top left corner at the work area's, so that its title and menu
// can always be reached.
[[nodiscard]] ScreenRect keptOnWorkArea(ScreenRect window, ScreenRect workArea);

// Where the table window goes: its client area at the layout's offset from the game window's
// client area, wherever the game window stands, kept on the work area (where the front end can
// tell it; else as designed). offsetLeft and offsetTop
// are the layout's offset in the front end's pixels; frame is the table window's whole rectangle
// relative to its client area's top left (its border and title above and left of it).
[[nodiscard]] ScreenRect tableWindowPlace(int gameClientLeft, int gameClientTop, int offsetLeft,
                                          int offsetTop, ScreenRect frame,
                                          std::optional<ScreenRect> workArea);

}  // namespace tavlora::game
