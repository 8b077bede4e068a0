#pragma once

#include <string>

#include <windows.h>

#include "game/view/layout.h"
#include "windows/dpi.h"

namespace tavlora::windows {

// The layout's colours and fonts as GDI takes them.
inline COLORREF colourRef(game::layout::Colour colour) {
    return RGB(colour.red, colour.green, colour.blue);
}

// Puts a control at its rectangle of the layout, at the monitor's dpi.
void place(HWND window, const game::layout::Rect& rect, Dpi dpi);

// The font at the monitor's dpi; throws std::runtime_error naming it when GDI cannot make it.
HFONT makeFont(const game::layout::Font& font, Dpi dpi);

// Windows' message font, the one of its dialogs and message boxes, at the monitor's dpi; throws
// std::runtime_error naming it when Windows cannot tell it or GDI cannot make it.
HFONT makeMessageFont(Dpi dpi);

// The message font as a dialog template names it: its face and its size in points.
struct DialogFont {
    std::wstring face;
    WORD points;
};
DialogFont messageFontForDialogs();

}  // namespace tavlora::windows
