#include "game/game.h"

#include <limits>

#include "board/click_rule.h"
#include "game/texts.h"
#include "timetext/time_text.h"

namespace tavlora::game {

Game::Game(FrontEnd& frontEnd, scores::TableLocation table)
    : frontEnd_(frontEnd), table_(std::move(table)) {
    board_.initialise();  // the cell table and every tile's home tag
    board_.setSwishSound(this);
    board_.setMoveObserver(this);
}

Game::~Game() {
    board_.setMoveObserver(nullptr);
    board_.setSwishSound(nullptr);
}

void Game::newGame() {
    frontEnd_.showStatus({});
    frontEnd_.boardDisplay().completeGlides();
    board_.resetHome();
    frontEnd_.showStatus(texts::kShufflingStatus);
    board_.shuffle(random_);
    if (state_ != State::Running) {
        if (!frontEnd_.startClock()) {
            // No clock, no game: the board stands shuffled, and New Game may be tried again.
            frontEnd_.showStatus(texts::kStartStatus);
            return;
        }
        state_ = State::Running;  // a running clock is left running
    }
    frontEnd_.showStatus(texts::kPlayingStatus);
    gametime_ = 0;
}

void Game::tick() {
    if (state_ != State::Running) {
        return;  // a tick that was due as the clock stopped
    }
    // The largest count is the end of the clock: it stays there rather than wrap.
    if (gametime_ < std::numeric_limits<std::int32_t>::max()) {
        ++gametime_;
    }
    frontEnd_.showTime(timetext::formatSecondsIntoTime(gametime_));
}

void Game::keyPressed(Direction direction) {
    if (state_ != State::Running) {
        return;  // no game running: the key does nothing at all
    }
    frontEnd_.boardDisplay().completeGlides();  // the glide before this move ends before it starts
    play(direction);
}

void Game::tileClicked(board::TileIndex tile) {
    if (state_ != State::Running) {
        return;
    }
    frontEnd_.boardDisplay().completeGlides();
    const board::ClickMoves click =
        board::movesForClick(board_.cellOf(tile), board_.findEmptypos());
    for (int i = 0; i < click.moves && state_ == State::Running; ++i) {
        board_.moveSquare(click.direction);
        if (board_.checkFinished()) {
            finish();
        }
    }
}

void Game::play(Direction direction) {
    board_.moveSquare(wordOf(direction));
    if (board_.checkFinished()) {
        finish();
    }
}

void Game::finish() {
    state_ = State::Finished;
    frontEnd_.stopClock();
    if (qualifiesForTheTable()) {
        showHighScores();
    }
    // Whatever became of the time, it stays on show under the board.
    gametime_ = 0;
    frontEnd_.showStatus(texts::kFinishedStatus);
}

void Game::showOverview() {
    frontEnd_.showHelp(texts::kOverview);
}

void Game::tileMoved(board::TileIndex tile, board::Cell from, board::Cell /*to*/) {
    frontEnd_.boardDisplay().showMove(tile, from);
}

void Game::boardRearranged() {
    frontEnd_.boardDisplay().showBoard();
}

void Game::requestSwish() {
    frontEnd_.swish();
}

}  // namespace tavlora::game
