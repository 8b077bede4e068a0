#pragma once

#include <cstdint>
#include <string>

#include "game/front_end.h"
#include "game/game.h"
#include "game/view/board_presenter.h"
#include "game/view/board_surface.h"
#include "scores/record_file.h"
#include "scores/table_location.h"
#include "web/page_swish.h"

namespace tavlora::web {

// The game's front end in the browser: it hands the page (site/page.js) what to draw and show,
// in the game layer's figures, and runs the game's modal waits as the page's dialogs, the game's
// call suspended until the player answers. The page passes on keys, clicks, the clock's seconds
// and the display's frames.
class WebFrontEnd : public game::FrontEnd, private game::TableView, private game::BoardSurface {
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
    game::BoardDisplay& boardDisplay() override { return presenter_; }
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

    // The page is the board's surface too, as the game's board presenter drives it.
    [[nodiscard]] double scale() const override;
    void placeTile(board::TileIndex tile, int left, int top) override;
    void nameTile(board::TileIndex tile, std::string_view name) override;
    void describeBoard(std::string_view description) override;
    void placeEmptyCell(int left, int top) override;
    void nameEmptyCell(std::string_view name) override;
    void announce(std::string_view text) override;
    void startFrames() override;
    void stopFrames() override;
    [[nodiscard]] std::int64_t now() const override;

    // Every element of both windows at its place in the game's layout.
    void layOut();
    // The table window's Save and Load.
    void saveTable();
    void loadTable();

    PageSwish swish_;
    game::Game game_;
    game::BoardPresenter presenter_{game_.board(), *this};
};

}  // namespace tavlora::web
