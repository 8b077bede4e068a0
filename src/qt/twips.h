#pragma once

#include <QPoint>
#include <QRect>
#include <cmath>

#include "game/view/layout.h"

namespace tavlora::qt {

// The layouts are in twips; 15 twips are one device-independent pixel (96 dpi). Qt's high-DPI
// scaling takes the pixels on to the screen.
constexpr int px(int twips) {
    return game::layout::pixels(twips);
}

inline int px(float twips) {
    return static_cast<int>(std::lround(twips / static_cast<float>(game::layout::kTwipsPerPixel)));
}

constexpr QRect pxRect(const game::layout::Rect& place) {
    return {px(place.left), px(place.top), px(place.width), px(place.height)};
}

}  // namespace tavlora::qt
