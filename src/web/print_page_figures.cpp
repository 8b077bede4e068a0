// Prints the figures that the page's files share with the game, as one JSON object of names and
// values: the game window's sizes, colours and fonts from the game's layout, the page's own
// figures, and the numbers that cross between the page's script and the game (the arrows', the
// sound's readiness, the table window's actions, the answers', the locks' and the errors', the
// clock's second, where the table lives). The web build runs it under node and writes the values
// into the page's style, document, manifest and script (fill-page-figures.cmake), so that a figure
// changed in a header changes the page too.

#include <sys/file.h>

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "board/cells.h"
#include "board/tile.h"
#include "game/direction.h"
#include "game/front_end.h"
#include "game/swish_policy.h"
#include "game/view/layout.h"
#include "scores/high_score_file.h"
#include "scores/high_score_table.h"
#include "web/page.h"
#include "web/page_figures.h"

namespace {

namespace layout = tavlora::game::layout;
namespace page = tavlora::web::page;
using tavlora::game::Direction;
using tavlora::game::SwishReadiness;

struct Figure {
    std::string name;
    std::string value;  // as JSON: a number, or a quoted text
};

Figure number(std::string name, int value) {
    return {std::move(name), std::to_string(value)};
}

template <typename Enum>
Figure numberOf(std::string name, Enum value) {
    return number(std::move(name), static_cast<int>(value));
}

// The texts printed here hold no quote, backslash or control character.
Figure text(std::string name, const std::string& value) {
    return {std::move(name), '"' + value + '"'};
}

// A colour as CSS, HTML and the manifest write it: #8080ff.
std::string hex(layout::Colour colour) {
    char written[8];
    std::snprintf(written, sizeof written, "#%02x%02x%02x", colour.red, colour.green, colour.blue);
    return written;
}

// A font's points as CSS pixels (96 to the inch, 72 points to it), to a thousandth, without
// trailing zeros: 8 points are 10.667 px, 24 are 32.
std::string cssPixels(int points) {
    char written[32];
    std::snprintf(written, sizeof written, "%.3f", points * 96.0 / 72.0);
    std::string figure = written;
    figure.erase(figure.find_last_not_of('0') + 1);
    if (figure.back() == '.') {
        figure.pop_back();
    }
    return figure;
}

void addFont(std::vector<Figure>& figures, const std::string& name, const layout::Font& font) {
    figures.push_back(text(name + "_FONT_FAMILY", font.family));
    figures.push_back(text(name + "_FONT_SIZE", cssPixels(font.points)));
    figures.push_back(number(name + "_FONT_WEIGHT", font.weight));
}

// The game window's figures in CSS pixels, its colours and fonts, and the page's own.
std::vector<Figure> windowFigures() {
    std::vector<Figure> figures{
        number("CLIENT_WIDTH", layout::pixels(layout::kGameClientWidth)),
        number("CLIENT_HEIGHT", layout::pixels(layout::kGameClientHeight)),
        // A text's line is its label's row: "Time :" and the status line, the table's labels.
        number("TEXT_LINE", layout::pixels(layout::kTime.height)),
        number("ROW_LABEL_LINE", layout::pixels(layout::kRowLabelHeight)),
        text("GROUND_COLOUR", hex(layout::kGroundColour)),
        text("TILE_COLOUR", hex(layout::kTileColour)),
        text("TEXT_COLOUR", hex(layout::kTextColour)),
        text("GRID_COLOUR", hex(layout::kGridColour)),
        text("EMPTY_CELL_COLOUR", hex(layout::kEmptyCellColour)),
        text("BUTTON_COLOUR", hex(layout::kButtonColour)),
        text("DESK_COLOUR", hex(tavlora::web::figures::kDeskColour)),
        number("FRAME_LINE", tavlora::web::figures::kFrameLine),
        number("MENU_BAR_HEIGHT", tavlora::web::figures::kMenuBarHeight),
    };
    addFont(figures, "TILE", layout::kTileFont);
    addFont(figures, "TEXT", layout::kTextFont);
    return figures;
}

// The numbers and names the page's script and the game's calls share.
std::vector<Figure> callFigures() {
    return {
        number("TILE_COUNT", tavlora::board::kTileCount),
        number("TABLE_ROWS", tavlora::scores::kRecordCount),
        number("CLOCK_MILLISECONDS", tavlora::game::kClockMilliseconds),
        number("BOARD_SIDE", tavlora::board::columnOf(tavlora::board::kLastCell) + 1),
        numberOf("ARROW_LEFT", Direction::Left),
        numberOf("ARROW_UP", Direction::Up),
        numberOf("ARROW_RIGHT", Direction::Right),
        numberOf("ARROW_DOWN", Direction::Down),
        numberOf("READY", SwishReadiness::Ready),
        numberOf("NO_SOUND_FILE", SwishReadiness::NoSoundFile),
        numberOf("NOT_A_SOUND", SwishReadiness::NotASound),
        numberOf("NO_PLAYER", SwishReadiness::NoPlayer),
        numberOf("NO_DEVICE", SwishReadiness::NoDevice),
        numberOf("TABLE_CLOSE", page::TableAction::Close),
        numberOf("TABLE_SAVE", page::TableAction::Save),
        numberOf("TABLE_LOAD", page::TableAction::Load),
        numberOf("ANSWER_NAME", page::Answer::Name),
        numberOf("ANSWER_FILE_NAME", page::Answer::FileName),
        number("LOCK_EX", LOCK_EX),
        number("LOCK_NB", LOCK_NB),
        number("LOCK_UN", LOCK_UN),
        number("EWOULDBLOCK", EWOULDBLOCK),
        number("EEXIST", EEXIST),
        number("EIO", EIO),
        number("EINVAL", EINVAL),
        text("TABLE_FOLDER", tavlora::web::figures::kTableFolder),
        text("TABLE_PATH",
             tavlora::scores::highScorePath(tavlora::web::figures::kTableFolder).generic_string()),
    };
}

}  // namespace

int main() {
    std::vector<Figure> figures = windowFigures();
    for (Figure& figure : callFigures()) {
        figures.push_back(std::move(figure));
    }
    std::string json = "{\n";
    for (std::size_t i = 0; i < figures.size(); ++i) {
        json += "  \"" + figures[i].name + "\": " + figures[i].value +
                (i + 1 < figures.size() ? ",\n" : "\n");
    }
    json += "}\n";
    std::cout << json;
    return std::cout ? 0 : 1;
}
