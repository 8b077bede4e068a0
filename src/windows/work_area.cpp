#include "windows/work_area.h"

#include <algorithm>

namespace tavlora::windows {

namespace {

// The start of a span of length along an area from first to last, moved inside it.
LONG keptInside(LONG start, LONG length, LONG first, LONG last) {
    return std::clamp(start, first, std::max(first, last - length));
}

}  // namespace

POINT keptOnWorkArea(const RECT& wanted, HMONITOR monitor) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (monitor == nullptr || !::GetMonitorInfoW(monitor, &info)) {
        return {wanted.left, wanted.top};
    }
    const RECT& room = info.rcWork;
    return {keptInside(wanted.left, wanted.right - wanted.left, room.left, room.right),
            keptInside(wanted.top, wanted.bottom - wanted.top, room.top, room.bottom)};
}

}  // namespace tavlora::windows
