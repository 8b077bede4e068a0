#pragma once

#include <cstdint>
#include <string>

#include "game/board_motion.h"
#include "game/board_names.h"
#include "game/front_end.h"
#include "game/game.h"
#include "scores/record_file.h"
#include "scores/table_location.h"
#include "web/page_swish.h"

namespace tavlora::web {

// The game's front end in the browser: it hands the page (site/page.js) what to draw and show,
// in the game layer's figures, and runs the game's modal waits as the page's dialogs, the game's
// call suspended until the player answers. The page passes on keys, clicks, the clock's seconds
// and the display's frames.
class WebFrontEnd : public game::FrontEnd, private game::TableView, private game::BoardDisplay {
public:
    explicit WebFrontEnd(scores::TableLocation table);

    [[nodiscard]] game::Game& game() { return game_; }

    // The page's fixed texts, and the board as it stands.
    void showPage();
    // The device pixel ratio changed (a zoom, another screen): every tile drawn anew.
    void redraw();
    // A display frame: each gliding tile where its glide has it now. True while any glides.
    bool frame();
    // The swish burst's one play, now that control is back in the page.
    void playSwish();

private:
    void showStatus(std::string_view text) override;
    void showTime(std::string_view text) override;
    game::BoardDisplay& boardDisplay() override { return *this; }
    void swish() override;
    bool startClock() override;
    void stopClock() override;
    void showTable(const game::TableRows& rows,
                   const std::function<void(game::TableView&)>& whileOpen) override;
    std::string askName() override;
    void showHelp(std::string_view text) override;
    void tellProblem(std::string_view text) override;
    bool askRetry(std::string_view text) override;
    void pauseKeepingAlive(std::chrono::milliseconds pause) override;

    void showRows(const game::TableRows& rows) override;

    // The page is the board's display too.
    void showBoard() override;
    void showMove(board::TileIndex tile, board::Cell from) override;
    void completeGlides() override;

    // Every element of both windows at its place in the game's layout.
    void layOut();
    // A tile at a place on the board, in the device pixels of the ratio in use.
    void place(board::TileIndex tile, game::TwipsPlace where);
    void placeAtRest(board::TileIndex tile);
    // Tells screen readers what changed; a move is said through the live region.
    void describeBoard(bool afterMove);
    // The table window's Save and Load.
    void saveTable();
    void loadTable();
    [[nodiscard]] static std::int64_t now();

    game::BoardMotion motion_;
    game::BoardNames names_;
    PageSwish swish_;
    double scale_ = 1;
    std::string emptyCellName_;
    game::Game game_;
};

}  // namespace tavlora::web
