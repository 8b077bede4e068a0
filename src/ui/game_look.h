#pragma once

#include <QColor>
#include <QFont>

namespace tavlora::ui {

// The game's colours.
inline const QColor kLightBlue(128, 128, 255);
inline const QColor kLightGrey(192, 192, 192);
inline const QColor kLineColour(0, 0, 0);

// The font of the window texts and the table: small enough that "Time :" fits its 34-pixel
// label and a line of text its 13-pixel row. Arial, which fontconfig gives as its metric twin
// Liberation Sans where Arial is not installed.
inline QFont textFont() {
    return {QStringLiteral("Arial"), 8};
}

}  // namespace tavlora::ui
