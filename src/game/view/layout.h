#pragma once

#include <array>
#include <cstdint>

#include "scores/high_score_table.h"

// The two windows as designed, in twips (15 twips are one pixel at 96 dpi), measured from the
// top left corner of each window's client area. Every front end (Qt, Windows, the page) draws
// from these figures; the web build writes them into the page's style and script from here.
namespace tavlora::game::layout {

constexpr int kTwipsPerPixel = 15;

struct Rect {
    int left, top, width, height;
};

struct Line {
    int x1, y1, x2, y2;  // the ends are uneven on purpose: drawn exactly as designed
};

struct Colour {
    std::uint8_t red, green, blue;
};

struct Font {
    const char* family;
    int points;
    int weight;  // 400 regular
};

constexpr Colour kLightBlue{128, 128, 255};
constexpr Colour kLightGrey{192, 192, 192};
constexpr Colour kWhite{255, 255, 255};
constexpr Colour kBlack{0, 0, 0};

// What each colour is for: the windows' ground (the client areas, their labels and the table's
// boxes), the tiles and their numbers, the grid's lines, the empty cell (what shows where no
// tile stands), and the table window's OK button.
constexpr Colour kGroundColour = kLightBlue;
constexpr Colour kTileColour = kWhite;
constexpr Colour kTextColour = kBlack;
constexpr Colour kGridColour = kBlack;
constexpr Colour kEmptyCellColour = kLightBlue;
constexpr Colour kButtonColour = kLightGrey;

// The tiles' font, and the one of the game window's other texts: small enough that "Time :"
// fits its 34-pixel label and a line of text its 13-pixel row. The table window sets none.
constexpr Font kTileFont{"Arial", 24, 400};
constexpr Font kTextFont{"Arial", 8, 400};

// The game window: the light blue client area, the grid, the tiles, the time row and the
// status line (which the client area's bottom cuts 75 twips short).
constexpr int kGameClientWidth = 2445;
constexpr int kGameClientHeight = 3195;
constexpr int kTileSize = 555;  // tiles stand at their cells' places (the board's cell table)
constexpr Rect kTimeCaption{15, 2475, 510, 195};
constexpr Rect kTime{540, 2475, 1875, 195};
constexpr Rect kStatus{15, 2760, 2400, 510};
constexpr std::array<Line, 10> kGridLines{{
    {0, 15, 0, 2430},
    {2430, 2415, 0, 2415},
    {2430, 15, 2430, 2415},
    {0, 15, 2430, 15},
    {1845, 15, 1845, 2415},
    {1230, 15, 1230, 2430},
    {600, 15, 600, 2415},
    {2430, 615, 0, 615},
    {2430, 1215, 0, 1215},
    {2415, 1815, -15, 1815},
}};
// Where the game window's client area was designed to stand on the screen.
constexpr int kGameClientLeft = 4665;
constexpr int kGameClientTop = 3615;

// The table window: five rows of a label, a name box and a time box, and OK.
constexpr int kTableClientWidth = 4050;
constexpr int kTableClientHeight = 1710;
// Its client area's designed place; the table keeps that place relative to the game window.
constexpr int kTableClientLeft = 3645;
constexpr int kTableClientTop = 3810;
constexpr int kTableFromGameLeft = kTableClientLeft - kGameClientLeft;
constexpr int kTableFromGameTop = kTableClientTop - kGameClientTop;
// Element 0 unused: rows are numbered from 1.
constexpr std::array<int, scores::kRecordCount + 1> kRowLabelTops{0, 30, 315, 585, 855, 1110};
constexpr std::array<int, scores::kRecordCount + 1> kRowBoxTops{0, 0, 270, 540, 810, 1080};
constexpr int kRowLabelLeft = 0;
constexpr int kRowLabelWidth = 195;
constexpr int kRowLabelHeight = 225;
constexpr int kNameBoxLeft = 165;
constexpr int kNameBoxWidth = 1920;
constexpr int kTimeBoxLeft = 2100;
constexpr int kTimeBoxWidth = 1935;
constexpr int kBoxHeight = 255;
constexpr Rect kOkButton{1680, 1395, 795, 285};

constexpr Rect rowLabel(int row) {
    return {kRowLabelLeft, kRowLabelTops[static_cast<std::size_t>(row)], kRowLabelWidth,
            kRowLabelHeight};
}
constexpr Rect nameBox(int row) {
    return {kNameBoxLeft, kRowBoxTops[static_cast<std::size_t>(row)], kNameBoxWidth, kBoxHeight};
}
constexpr Rect timeBox(int row) {
    return {kTimeBoxLeft, kRowBoxTops[static_cast<std::size_t>(row)], kTimeBoxWidth, kBoxHeight};
}

// Twips to pixels at 96 dpi: every figure above is a whole number of pixels but the lines' -15.
constexpr int pixels(int twips) {
    return twips / kTwipsPerPixel;
}

}  // namespace tavlora::game::layout
