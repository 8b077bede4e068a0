#pragma once

#include <windows.h>

#include "game/layout.h"
#include "windows/dpi.h"

namespace tavlora::windows {

// The layout's colours and fonts as GDI takes them.
inline COLORREF colourRef(game::layout::Colour colour) {
    return RGB(colour.red, colour.green, colour.blue);
}

// The font at the monitor's dpi; throws std::runtime_error naming it when GDI cannot make it.
HFONT makeFont(const game::layout::Font& font, Dpi dpi);

// Windows' message font, the one of its dialogs and message boxes, at the monitor's dpi; throws
// std::runtime_error naming it when Windows cannot tell it or GDI cannot make it.
HFONT makeMessageFont(Dpi dpi);

}  // namespace tavlora::windows
