/*
 * Works out where gliding tiles stand from the caller's clock alone; it holds no timer and draws
 * nothing. Starting a glide marks its tile as running, and each step returns a place for every
 * running tile and unmarks those that have arrived.
 */
#include "game/view/board_motion.h"

#include <algorithm>

#include "game/view/board_look.h"

namespace tavlora::game {

double easedOut(double progress) {
    // What is left of the way shrinks with its cube: at progress 0.16 the rest is 0.84, so about
    // 0.41 of the way is done.
    const double rest = 1.0 - std::clamp(progress, 0.0, 1.0);
    return 1.0 - rest * rest * rest;
}

Glide::Glide(TwipsPlace from, TwipsPlace to, std::int64_t now)
    : from_(from), to_(to), started_(now - kFirstFrameMilliseconds) {}

bool Glide::overAt(std::int64_t now) const {
    return now - started_ >= kMilliseconds;
}

TwipsPlace Glide::placeAt(std::int64_t now) const {
    if (overAt(now)) {
        return to_;
    }
    const double along = easedOut(static_cast<double>(now - started_) / kMilliseconds);
    return {from_.left + (to_.left - from_.left) * along,
            from_.top + (to_.top - from_.top) * along};
}

void BoardMotion::startGlide(const board::Board& board, board::TileIndex tile, board::Cell from,
                             std::int64_t now) {
    // The board must already hold the move, as the target is read from it. A glide still running
    // for this tile is replaced.
    const board::CellPlace start = cellPlace(board, from);
    const board::Tile& at = board.tile(tile);
    const auto i = static_cast<std::size_t>(tile);
    glides_[i] = Glide({static_cast<double>(start.left), static_cast<double>(start.top)},
                       {static_cast<double>(at.Left), static_cast<double>(at.Top)}, now);
    running_[i] = true;
}

std::vector<BoardMotion::Frame> BoardMotion::step(std::int64_t now) {
    std::vector<Frame> frames;
    for (board::TileIndex tile = 1; tile <= board::kTileCount; ++tile) {
        const auto i = static_cast<std::size_t>(tile);
        if (running_[i]) {
            frames.push_back({tile, glides_[i].placeAt(now)});
            // Unmarked only after its frame is added, so the last frame puts the tile exactly on
            // its cell.
            running_[i] = !glides_[i].overAt(now);
        }
    }
    return frames;
}

bool BoardMotion::gliding() const {
    return std::any_of(running_.begin(), running_.end(), [](bool running) { return running; });
}

std::vector<BoardMotion::Frame> BoardMotion::completeAll() {
    std::vector<Frame> frames;
    for (board::TileIndex tile = 1; tile <= board::kTileCount; ++tile) {
        const auto i = static_cast<std::size_t>(tile);
        if (running_[i]) {
            frames.push_back({tile, glides_[i].to()});
            running_[i] = false;
        }
    }
    return frames;
}

void BoardMotion::clear() {
    running_.fill(false);
}

}  // namespace tavlora::game
