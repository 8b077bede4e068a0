#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>

namespace tavlora::ui {

// The game's colours.
inline const QColor kLightBlue(128, 128, 255);
inline const QColor kLightGrey(192, 192, 192);
inline const QColor kLineColour(0, 0, 0);
inline const QColor kTextColour(0, 0, 0);

// The font of the window texts and the table: small enough that "Time :" fits its 34-pixel
// label and a line of text its 13-pixel row. Arial, which fontconfig gives as its metric twin
// Liberation Sans where Arial is not installed.
inline QFont textFont() {
    return {QStringLiteral("Arial"), 8};
}

// The colours the game's two windows draw with, whatever the desktop's palette: the style's own
// light palette, every role fixed, with ground as the window colour and black text. A dark or
// high-contrast desktop leaves the windows exactly as designed, the texts readable on their
// fixed light blue.
QPalette fixedPalette(const QColor& ground);
// The same with the style's own window colour, for the menu bar.
QPalette fixedPalette();

}  // namespace tavlora::ui
