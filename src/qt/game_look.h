#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>
#include <string_view>

#include "game/view/layout.h"

namespace tavlora::qt {

// A game text as Qt shows it.
inline QString qtText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline QColor colourOf(const game::layout::Colour& colour) {
    return {colour.red, colour.green, colour.blue};
}

// A layout font. Arial is given by fontconfig as its metric twin Liberation Sans where Arial is
// not installed.
inline QFont fontOf(const game::layout::Font& font) {
    QFont qtFont(QString::fromLatin1(font.family), font.points);
    qtFont.setWeight(static_cast<QFont::Weight>(font.weight));
    return qtFont;
}

// The colours the game's two windows draw with, whatever the desktop's palette: the style's own
// light palette, every role fixed, with ground as the window colour and black text. A dark or
// high-contrast desktop leaves the windows exactly as designed, the texts readable on their
// fixed light blue.
QPalette fixedPalette(const QColor& ground);
// The same with the style's own window colour, for the menu bar.
QPalette fixedPalette();

}  // namespace tavlora::qt
