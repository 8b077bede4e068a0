// Tavlora in the browser: the calls the page's script makes into the game. The page starts the
// game once its storage is ready, then passes on what the player does, the clock's seconds and
// the display's frames. The calls that may open a dialog or wait for the table are made by the
// page as asynchronous ones: they return once the player has answered.

#include <emscripten.h>

#include <memory>
#include <string>

#include "scores/default_table.h"
#include "scores/table_location.h"
#include "web/page_figures.h"
#include "web/web_front_end.h"

namespace {

std::unique_ptr<tavlora::web::WebFrontEnd> frontEnd;

// The page numbers the keys as game::Direction does (the build writes those numbers into it).
tavlora::game::Direction directionOf(int key) {
    using tavlora::game::Direction;
    const bool arrow =
        key >= static_cast<int>(Direction::Left) && key <= static_cast<int>(Direction::Down);
    return arrow ? static_cast<Direction>(key) : Direction::None;
}

}  // namespace

extern "C" {

// The game, its table in the page's storage, made from seed (the shipped table the page
// fetched; the built-in one when it has none) the first time.
EMSCRIPTEN_KEEPALIVE void tavlora_start(const char* seed, int length) {
    std::string table = length > 0 ? std::string(seed, static_cast<std::size_t>(length))
                                   : std::string(tavlora::scores::defaultTableBytes());
    frontEnd = std::make_unique<tavlora::web::WebFrontEnd>(tavlora::scores::TableLocation{
        tavlora::web::figures::kTableFolder, std::move(table), false, {}});
    frontEnd->showPage();
}

// A key: an arrow as game::Direction numbers it; 0 any other key.
EMSCRIPTEN_KEEPALIVE void tavlora_key(int key) {
    frontEnd->game().keyPressed(directionOf(key));
}

EMSCRIPTEN_KEEPALIVE void tavlora_tile_clicked(int tile) {
    frontEnd->game().tileClicked(static_cast<tavlora::board::TileIndex>(tile));
}

EMSCRIPTEN_KEEPALIVE void tavlora_new_game() {
    frontEnd->game().newGame();
}

EMSCRIPTEN_KEEPALIVE void tavlora_high_scores() {
    frontEnd->game().showHighScores();
}

EMSCRIPTEN_KEEPALIVE void tavlora_overview() {
    frontEnd->game().showOverview();
}

// One second of the clock.
EMSCRIPTEN_KEEPALIVE void tavlora_tick() {
    frontEnd->game().tick();
}

// A display frame: 1 while tiles still glide.
EMSCRIPTEN_KEEPALIVE int tavlora_frame() {
    return frontEnd->frame() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void tavlora_redraw() {
    frontEnd->redraw();
}

EMSCRIPTEN_KEEPALIVE void tavlora_play_swish() {
    frontEnd->playSwish();
}
}
