/*
 * Carries calls both ways between the game and the page. What the game wants drawn goes to
 * presenter_, which works out tile places and calls back into placeTile, nameTile and the like;
 * these hand the figures on to page::. Keys, clicks and frames come the other way, through game(),
 * frame() and playSwish(). The table, the name box and the retry box wait inside the game's own
 * call, so the code after them runs with the player's answer in hand. showPage fills in the texts
 * and the layout before the board is shown.
 */
#include "web/web_front_end.h"

#include <emscripten.h>

#include <cmath>
#include <vector>

#include "game/texts.h"
#include "game/view/board_look.h"
#include "game/view/layout.h"
#include "game/view/window_place.h"
#include "scores/whole_table.h"
#include "web/page.h"
#include "web/web_texts.h"

namespace tavlora::web {

namespace {

namespace layout = game::layout;
namespace gameTexts = game::texts;

}  // namespace

// Members are built in the order they are declared, so game_ gets *this while presenter_ does not
// exist yet: the game's constructor must not draw through it. presenter_ takes game_.board(), so
// game_ has to stay declared ahead of it.
WebFrontEnd::WebFrontEnd(scores::TableLocation table) : game_(*this, std::move(table)) {}

std::int64_t WebFrontEnd::now() const {
    // Emscripten's clock gives milliseconds with a fraction; the floor keeps whole ones, so 1234.9
    // is told as 1234.
    return static_cast<std::int64_t>(std::floor(emscripten_get_now()));
}

void WebFrontEnd::showPage() {
    const std::pair<const char*, std::string_view> fixed[] = {
        {"title", gameTexts::kGameTitle},
        {"fileMenu", gameTexts::kFileMenu},
        {"newGame", gameTexts::kNewGameItem},
        {"highScores", gameTexts::kHighScoresItem},
        {"exit", gameTexts::kExitItem},
        {"helpMenu", gameTexts::kHelpMenu},
        {"overview", gameTexts::kOverviewItem},
        {"timeCaption", gameTexts::kTimeCaption},
        {"board", gameTexts::kBoardName},
        {"emptyCellDescription", gameTexts::kEmptyCellDescription},
        {"tableTitle", gameTexts::kTableTitle},
        {"ok", gameTexts::kOkButton},
        {"cancel", gameTexts::kCancelButton},
        {"nameTitle", gameTexts::kNameTitle},
        {"namePrompt", gameTexts::kNamePrompt},
        {"nameDefault", gameTexts::kNameDefault},
        {"retry", texts::kRetryButton},
        {"save", texts::kSaveButton},
        {"load", texts::kLoadButton},
        {"closed", texts::kClosed},
        {"playAgain", texts::kPlayAgain},
    };
    for (const auto& [key, text] : fixed) {
        page::setText(key, text);
    }
    // Rows count from 1, so the keys begin at rowLabel1, placeName1 and placeTime1. layOut builds
    // the same ids for the same rows: a change to one must be made in both.
    for (int row = 1; row <= scores::kRecordCount; ++row) {
        const std::string n = std::to_string(row);
        page::setText("rowLabel" + n, gameTexts::rowLabel(row));
        page::setText("placeName" + n, gameTexts::placeNameBox(row));
        page::setText("placeTime" + n, gameTexts::placeTimeBox(row));
    }
    for (board::TileIndex tile = 1; tile <= board::kTileCount; ++tile) {
        page::setText("tile" + std::to_string(tile), gameTexts::tileCaption(tile));
    }
    // The elements get their sizes before showBoard has the presenter put tiles on them.
    layOut();
    showStatus(gameTexts::kStartStatus);
    // A page cannot know whether a screen reader reads it: it is named from the start.
    presenter_.screenReaderCame();
    presenter_.showBoard();
}

void WebFrontEnd::layOut() {
    // The layout's rectangles are in its own units; each of the four figures is turned into pixels
    // on its own.
    const auto placed = [](std::string_view id, const layout::Rect& rect) {
        page::placeElement(id, layout::pixels(rect.left), layout::pixels(rect.top),
                           layout::pixels(rect.width), layout::pixels(rect.height));
    };
    placed("client", {0, 0, layout::kGameClientWidth, layout::kGameClientHeight});
    placed("timeCaption", layout::kTimeCaption);
    placed("time", layout::kTime);
    placed("status", layout::kStatus);
    // Only the size matters here. Every tile starts in the corner at 0, 0 and gets its real place
    // from placeTile, so a layOut after showBoard would need the board drawn again.
    for (board::TileIndex tile = 1; tile <= board::kTileCount; ++tile) {
        placed("tile" + std::to_string(tile), {0, 0, layout::kTileSize, layout::kTileSize});
    }
    placed("emptyCell", {0, 0, layout::kTileSize, layout::kTileSize});
    placed("tableClient", {0, 0, layout::kTableClientWidth, layout::kTableClientHeight});
    for (int row = 1; row <= scores::kRecordCount; ++row) {
        const std::string n = std::to_string(row);
        placed("rowLabel" + n, layout::rowLabel(row));
        placed("placeName" + n, layout::nameBox(row));
        placed("placeTime" + n, layout::timeBox(row));
    }
    placed("tableOk", layout::kOkButton);
}

void WebFrontEnd::redraw() {
    // One reading of the ratio serves the grid, the board's size and the tiles, so that they agree
    // to the pixel.
    const double scale = page::devicePixelRatio();
    std::vector<int> runs;
    for (const game::PixelRect& run : game::gridRuns(scale)) {
        // Flattened for the page, four numbers a run: two runs make eight ints, and the size
        // passed below is that eight, not two. The vector lives only until the return, so the page
        // has to use the numbers during the call.
        runs.insert(runs.end(), {run.left, run.top, run.width, run.height});
    }
    page::showGrid(runs.data(), static_cast<int>(runs.size()),
                   game::devicePixelsOfTwips(layout::kGameClientWidth, scale),
                   game::devicePixelsOfTwips(layout::kGameClientHeight, scale));
    page::sizeTiles(game::devicePixelsOfTwips(layout::kTileSize, scale));
    presenter_.redraw();
}

bool WebFrontEnd::frame() {
    // The step comes before the question, so the answer tells whether anything still glides after
    // this frame's drawing.
    presenter_.frame();
    return presenter_.gliding();
}

double WebFrontEnd::scale() const {
    return page::devicePixelRatio();
}

void WebFrontEnd::placeTile(board::TileIndex tile, int left, int top) {
    page::placeTile(tile, left, top);
}

void WebFrontEnd::nameTile(board::TileIndex tile, std::string_view name) {
    page::nameTile(tile, name);
}

void WebFrontEnd::describeBoard(std::string_view description) {
    page::describeBoard(description);
    // The grid's rows hold the tiles as they stand: what stands on cells 1 to 16, 0 for none.
    const board::Board& board = game_.board();
    std::string byCell;
    for (board::Cell cell = board::kFirstCell; cell <= board::kLastCell; ++cell) {
        // The comma goes before each cell but the first, so none trails. With tiles 1 to 15 in
        // order and the last cell empty the page gets 1,2,3 and so on up to 15,0.
        byCell += (cell == board::kFirstCell ? "" : ",") + std::to_string(board.findSquare(cell));
    }
    page::arrangeRows(byCell);
}

void WebFrontEnd::placeEmptyCell(int left, int top) {
    page::placeEmptyCell(left, top);
}

void WebFrontEnd::nameEmptyCell(std::string_view name) {
    page::nameEmptyCell(name);
}

void WebFrontEnd::announce(std::string_view text) {
    page::announce(text);
}

void WebFrontEnd::startFrames() {
    page::startFrames();
}

void WebFrontEnd::stopFrames() {
    // Nothing to stop: the page asks for the next frame only while frame() says tiles glide.
}

void WebFrontEnd::showStatus(std::string_view text) {
    page::showStatus(text);
}

void WebFrontEnd::showTime(std::string_view text) {
    page::showTime(text);
}

void WebFrontEnd::swish() {
    // Only asks for the sound; playSwish, called from the page later, plays what is due.
    swish_.request();
}

void WebFrontEnd::playSwish() {
    swish_.playDue();
}

bool WebFrontEnd::startClock() {
    page::startClock();
    return true;  // the page's clock always starts
}

void WebFrontEnd::stopClock() {
    page::stopClock();
}

// Returns only when the player closes the table, so the game's call lasts as long as the window.
// Saving and loading happen within that wait and leave the table open.
void WebFrontEnd::showTable(const game::TableRows& rows,
                            const std::function<void(game::TableView&)>& whileOpen) {
    // Beside the game window as designed, kept in the page's room.
    const page::Room room = page::room();
    const page::Frame frame = page::tableFrame();
    // The place is worked out from the corner of the game's client area plus the designed offset,
    // with the frame's whole size, and kept within a room that begins at 0, 0.
    const game::ScreenRect where = game::tableWindowPlace(
        room.clientLeft, room.clientTop, layout::pixels(layout::kTableFromGameLeft),
        layout::pixels(layout::kTableFromGameTop),
        {frame.left, frame.top, frame.width, frame.height},
        game::ScreenRect{0, 0, room.width, room.height});
    page::openTable(where.left, where.top);
    showRows(rows);
    // whileOpen may be empty, and calling an empty std::function throws. It runs once the rows are
    // up, and gets this object as the view through which it can show others.
    if (whileOpen) {
        whileOpen(*this);
    }
    // Inside the switch, continue goes back to waiting, while break leaves only the switch and
    // meets the second break, which ends the loop.
    for (;;) {
        switch (page::waitForTable()) {
            case page::TableAction::Save:
                saveTable();
                continue;
            case page::TableAction::Load:
                loadTable();
                continue;
            case page::TableAction::Close:
                break;
        }
        break;
    }
    page::closeTable();
}

void WebFrontEnd::showRows(const game::TableRows& rows) {
    for (int row = 1; row <= scores::kRecordCount; ++row) {
        // Rows are numbered from 1 and stored from 0: row 1 shows rows[0].
        const game::TableRow& shown = rows[static_cast<std::size_t>(row - 1)];
        page::showRow(row, shown.name, shown.time);
    }
}

void WebFrontEnd::saveTable() {
    // No download is offered when the game gives no bytes back.
    if (const std::optional<std::string> bytes = game_.tableToSave()) {
        page::download(texts::kTableFileName, *bytes);
    }
}

void WebFrontEnd::loadTable() {
    const std::string name = page::loadedFileName();
    // No more is read than a table may hold: a bigger file is refused by its size.
    const std::uint64_t size = page::loadedFileSize();
    const std::string bytes = page::loadedFileBytes(scores::kMostTableSize);
    // The size is the file's own while bytes stops at the limit, so the two differ for a file that
    // is too big. Without rows in return, those on show stay.
    if (const std::optional<game::TableRows> rows = game_.loadTable(name, size, bytes)) {
        showRows(*rows);
    }
}

std::string WebFrontEnd::askName() {
    return page::askName();
}

void WebFrontEnd::showHelp(std::string_view text) {
    page::showMessage(text, false);
}

void WebFrontEnd::tellProblem(std::string_view text) {
    // Differs from showHelp only in the flag, which marks the text as a problem.
    page::showMessage(text, true);
}

bool WebFrontEnd::askRetry(std::string_view text) {
    return page::askRetry(text);
}

void WebFrontEnd::pauseKeepingAlive(std::chrono::milliseconds pause) {
    // Suspends this call and lets the browser's event loop run, so page events can arrive before
    // it returns. The pause must not be negative: as unsigned, -1 would become more than four
    // thousand million milliseconds.
    emscripten_sleep(static_cast<unsigned>(pause.count()));
}

}  // namespace tavlora::web
