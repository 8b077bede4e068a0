#pragma once

#include "game/view/layout.h"

// The figures of the page alone that more than one of its files holds: its style, its script,
// its manifest and the C++ side. The web build writes them, with the game's layout, into the
// page's files (print_page_figures.cpp).
namespace tavlora::web::figures {

// The desk the game window stands on, behind it: the page's ground and its manifest's.
constexpr game::layout::Colour kDeskColour{0x3a, 0x6e, 0xa5};
// The game window's frame line and its menu bar over the client area, in CSS pixels.
constexpr int kFrameLine = 1;
constexpr int kMenuBarHeight = 19;
// Where the page keeps the table: the folder that IndexedDB mirrors.
constexpr const char* kTableFolder = "/tavlora";

}  // namespace tavlora::web::figures
