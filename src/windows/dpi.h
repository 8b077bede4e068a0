#pragma once

#include <algorithm>
#include <cmath>

#include "game/view/board_look.h"
#include "game/view/layout.h"

namespace tavlora::windows {

// The windows' figures at one monitor's dots per inch: the layout's twips, 15 to a pixel at 96
// dpi, become device pixels by the scale dpi / 96 applied to whole 96-dpi pixels, so that
// neighbouring places stay exactly as far apart as designed and every grid line is as wide as
// the others.
class Dpi {
public:
    explicit Dpi(unsigned dpi) : dpi_(dpi == 0 ? 96 : dpi) {}

    [[nodiscard]] unsigned dpi() const { return dpi_; }
    [[nodiscard]] double scale() const { return dpi_ / 96.0; }

    // A 96-dpi pixel figure (or a fraction of one, on a glide) in device pixels.
    [[nodiscard]] int device(double pixels) const { return game::devicePixels(pixels, scale()); }
    // A twips figure in device pixels.
    [[nodiscard]] int px(int twips) const { return device(game::layout::pixels(twips)); }
    [[nodiscard]] int px(float twips) const {
        return device(static_cast<double>(twips) / game::layout::kTwipsPerPixel);
    }
    // A length in twips starting at start: the device pixels from start's to its end's, so
    // that rectangles side by side meet exactly.
    [[nodiscard]] int length(int start, int twips) const { return px(start + twips) - px(start); }
    // The width of a one-pixel line: the scale rounded, never less than one device pixel.
    [[nodiscard]] int lineWidth() const { return game::lineWidth(scale()); }
    // A font's height in device pixels for its points (negative: the em height, as GDI takes it).
    [[nodiscard]] int fontHeight(int points) const {
        return -static_cast<int>(std::lround(points * dpi_ / 72.0));
    }

private:
    unsigned dpi_;
};

}  // namespace tavlora::windows
