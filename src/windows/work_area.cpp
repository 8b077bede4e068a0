/*
 * Turns Win32 rectangles, given as edges, into position and size, and asks Windows for a monitor's
 * work area in that form.
 */
#include "windows/work_area.h"

namespace tavlora::windows {

game::ScreenRect screenRectOf(const RECT& rect) {
    return {static_cast<int>(rect.left), static_cast<int>(rect.top),
            static_cast<int>(rect.right - rect.left), static_cast<int>(rect.bottom - rect.top)};
}

std::optional<game::ScreenRect> workAreaOf(HMONITOR monitor) {
    MONITORINFO info{};
    // GetMonitorInfoW fails unless cbSize already holds the structure's size.
    info.cbSize = sizeof info;
    if (monitor == nullptr || !::GetMonitorInfoW(monitor, &info)) {
        return std::nullopt;
    }
    return screenRectOf(info.rcWork);
}

}  // namespace tavlora::windows
