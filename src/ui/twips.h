#pragma once

#include <QPoint>
#include <QRect>
#include <cmath>

namespace tavlora::ui {

// The layouts are in twips; 15 twips are one device-independent pixel (96 dpi). Qt's high-DPI
// scaling takes the pixels on to the screen.
constexpr int kTwipsPerPixel = 15;

constexpr int px(int twips) {
    return twips / kTwipsPerPixel;
}

inline int px(float twips) {
    return static_cast<int>(std::lround(twips / static_cast<float>(kTwipsPerPixel)));
}

constexpr QRect pxRect(int left, int top, int width, int height) {
    return {px(left), px(top), px(width), px(height)};
}

}  // namespace tavlora::ui
