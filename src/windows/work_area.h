#pragma once

#include <windows.h>

namespace tavlora::windows {

// Where a window wanted at wanted stands whole on the work area of monitor (the screen less
// the taskbar): moved in by as little as it takes, to the area's top left edge where it is
// larger than the area. Where Windows cannot tell the work area, where it was wanted.
POINT keptOnWorkArea(const RECT& wanted, HMONITOR monitor);

}  // namespace tavlora::windows
