#pragma once

#include <windows.h>

#include <optional>

#include "game/view/window_place.h"

namespace tavlora::windows {

// Windows' rectangles as the game's.
[[nodiscard]] game::ScreenRect screenRectOf(const RECT& rect);
// The work area of monitor (the screen less the taskbar); nothing where Windows cannot tell.
[[nodiscard]] std::optional<game::ScreenRect> workAreaOf(HMONITOR monitor);

}  // namespace tavlora::windows
