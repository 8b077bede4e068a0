/*
 * Turns the layout's fonts and rectangles, and Windows' message font, into GDI fonts and window
 * positions at a given dpi. One helper reads the message font, both for a live font handle and for
 * the face and point size a dialog template takes. The font handles returned belong to the caller,
 * who deletes them.
 */
#include "windows/look.h"

#include <cmath>
#include <string>

#include "windows/wide_text.h"
#include "windows/windows_error.h"

namespace tavlora::windows {

HFONT makeFont(const game::layout::Font& font, Dpi dpi) {
    const std::wstring family = wide(font.family);
    HFONT made = ::CreateFontW(dpi.fontHeight(font.points), 0, 0, 0, font.weight, FALSE, FALSE,
                               FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                               DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, family.c_str());
    if (made == nullptr) {
        throwLastError("Making the font " + std::string(font.family) + " " +
                       std::to_string(font.points) + " pt at " + std::to_string(dpi.dpi()) +
                       " dpi");
    }
    return made;
}

namespace {

LOGFONTW messageFont(Dpi dpi, const std::string& what) {
    NONCLIENTMETRICSW metrics{};
    // Windows tells the structure's version by its size, so this is set before the call.
    metrics.cbSize = sizeof metrics;
    if (!::SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0,
                                      dpi.dpi())) {
        throwLastError("Reading " + what);
    }
    return metrics.lfMessageFont;
}

}  // namespace

HFONT makeMessageFont(Dpi dpi) {
    const std::string what = "Windows' message font at " + std::to_string(dpi.dpi()) + " dpi";
    const LOGFONTW font = messageFont(dpi, what);
    HFONT made = ::CreateFontIndirectW(&font);
    if (made == nullptr) {
        throwLastError("Making " + what + ", " + utf8(font.lfFaceName));
    }
    return made;
}

DialogFont messageFontForDialogs() {
    const Dpi reference(96);
    const LOGFONTW font = messageFont(reference, "Windows' message font");
    // The height is negative when it measures the characters and positive when it measures the
    // whole cell, so its sign is dropped. At 96 dpi a height of -12 gives 12 * 72 / 96 = 9 points.
    const long height = font.lfHeight < 0 ? -font.lfHeight : font.lfHeight;
    return {font.lfFaceName, static_cast<WORD>(std::lround(height * 72.0 / reference.dpi()))};
}

void place(HWND window, const game::layout::Rect& rect, Dpi dpi) {
    ::SetWindowPos(window, nullptr, dpi.px(rect.left), dpi.px(rect.top),
                   dpi.length(rect.left, rect.width), dpi.length(rect.top, rect.height),
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace tavlora::windows
