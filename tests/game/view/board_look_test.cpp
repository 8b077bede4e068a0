// What the board looks like and how it moves, decided once for every front end: the grid's
// runs at each scale, a tile's glide, what screen readers are told after a move, the table
// window's place, and which of sound, beep or silence a swish plays.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "board/board.h"
#include "game/swish_policy.h"
#include "game/view/board_look.h"
#include "game/view/board_motion.h"
#include "game/view/board_names.h"
#include "game/view/window_place.h"

namespace tavlora::game {
namespace {

TEST(BoardLook, TheGridIsDrawnAtItsDesignedPixelsAndEveryLineAsWideAsTheOthers) {
    const auto runs = gridRuns(1.0);
    // The outer frame and one inner line of each kind, as designed (x, y, width, height).
    EXPECT_EQ(runs[0], (PixelRect{0, 1, 1, 162}));     // left edge, 15 to 2430 twips
    EXPECT_EQ(runs[1], (PixelRect{0, 161, 163, 1}));   // bottom, 0 to 2430 twips
    EXPECT_EQ(runs[3], (PixelRect{0, 1, 163, 1}));     // top
    EXPECT_EQ(runs[5], (PixelRect{82, 1, 1, 162}));    // the middle column's line
    EXPECT_EQ(runs[9], (PixelRect{-1, 121, 163, 1}));  // from -15 twips, as designed
    for (const double scale : {1.0, 1.25, 1.5, 2.0}) {
        const int width = lineWidth(scale);
        for (const PixelRect& run : gridRuns(scale)) {
            EXPECT_EQ(std::min(run.width, run.height), width) << "scale " << scale;
        }
    }
    EXPECT_EQ(lineWidth(0.5), 1) << "never thinner than a device pixel";
    EXPECT_EQ(gridRuns(2.0)[0], (PixelRect{0, 2, 2, 324}));
    EXPECT_EQ(devicePixelsOfTwips(645, 1.5), 65);
}

TEST(BoardLook, ACellsPlaceIsTheCellTables) {
    board::Board board;
    board.initialise();  // as the game window's start leaves it
    EXPECT_EQ(cellPlace(board, 1).top, 45);
    EXPECT_EQ(cellPlace(board, 1).left, 30);
    EXPECT_EQ(cellPlace(board, 16).top, 45 + 3 * 600);
    EXPECT_EQ(cellPlace(board, 16).left, 30 + 3 * 615);
}

// A glide counts its time from the start of the frame before its key's, so that the first frame
// drawn already shows the tile on its way: it ends that much sooner after the key.
constexpr std::int64_t kGlideAfterItsKey = Glide::kMilliseconds - Glide::kFirstFrameMilliseconds;

TEST(BoardMotion, AGlideStartsOnItsWayEasesOutAndEndsOnItsCell) {
    constexpr std::int64_t start = 1000;
    constexpr std::int64_t end = start + kGlideAfterItsKey;
    const Glide glide({0, 0}, {615, 0}, start);
    const TwipsPlace first = glide.placeAt(start);
    EXPECT_GT(first.left, 0) << "the first frame already shows the tile on its way";
    EXPECT_NEAR(
        first.left,
        615 * easedOut(static_cast<double>(Glide::kFirstFrameMilliseconds) / Glide::kMilliseconds),
        1e-9);
    double last = first.left;
    for (std::int64_t t = start + 1; t < end; ++t) {
        const double left = glide.placeAt(t).left;
        EXPECT_GE(left, last) << t;
        last = left;
        EXPECT_FALSE(glide.overAt(t)) << t;
    }
    EXPECT_TRUE(glide.overAt(end)) << Glide::kMilliseconds << " ms from its first frame's start";
    EXPECT_EQ(glide.placeAt(end), (TwipsPlace{615, 0}));
    EXPECT_EQ(glide.placeAt(5000), (TwipsPlace{615, 0}));
    EXPECT_GT(easedOut(0.5), 0.5) << "fast from the start, settling on the cell";
    EXPECT_EQ(easedOut(0), 0);
    EXPECT_EQ(easedOut(1), 1);
}

TEST(BoardMotion, TheBoardsGlidesEndEachAtItsTilesCell) {
    board::Board board;
    board.initialise();
    BoardMotion motion;
    EXPECT_FALSE(motion.gliding());
    const board::Cell from = board.cellOf(15);
    board.moveSquare("right");  // tile 15 to the empty cell 16
    motion.startGlide(board, 15, from, 0);
    EXPECT_TRUE(motion.gliding());
    std::vector<BoardMotion::Frame> frames = motion.step(BoardMotion::kFrameMilliseconds);
    ASSERT_EQ(frames.size(), 1U);
    EXPECT_EQ(frames[0].tile, 15);
    EXPECT_LT(frames[0].place.left, board.tile(15).Left);
    frames = motion.step(kGlideAfterItsKey);
    ASSERT_EQ(frames.size(), 1U);
    EXPECT_EQ(frames[0].place, (TwipsPlace{static_cast<double>(board.tile(15).Left),
                                           static_cast<double>(board.tile(15).Top)}));
    EXPECT_FALSE(motion.gliding());
    EXPECT_TRUE(motion.step(kGlideAfterItsKey + BoardMotion::kFrameMilliseconds).empty());

    // Cut short: every gliding tile at its cell at once.
    const board::Cell back = board.cellOf(15);
    board.moveSquare("left");
    motion.startGlide(board, 15, back, 200);
    frames = motion.completeAll();
    ASSERT_EQ(frames.size(), 1U);
    EXPECT_EQ(frames[0].place.left, board.tile(15).Left);
    EXPECT_FALSE(motion.gliding());
}

TEST(BoardNames, OnlyWhatAMoveChangedIsToldAgain) {
    board::Board board;
    board.initialise();
    BoardNames names;
    const BoardNames::Changes first = names.update(board);
    EXPECT_EQ(first.tiles.size(), 15U);
    EXPECT_EQ(first.tiles[6].second, "7, row 2, column 3");
    EXPECT_EQ(first.emptyCell, board::Cell{16});
    EXPECT_TRUE(first.emptyCellName);
    EXPECT_TRUE(first.description);
    EXPECT_TRUE(names.update(board).none()) << "nothing moved, nothing told";

    board.moveSquare("right");
    const BoardNames::Changes moved = names.update(board);
    ASSERT_EQ(moved.tiles.size(), 1U);
    EXPECT_EQ(moved.tiles[0],
              (std::pair<board::TileIndex, std::string>{15, "15, row 4, column 4"}));
    EXPECT_EQ(moved.emptyCell, board::Cell{15});
    EXPECT_EQ(moved.emptyCellName, "Empty, row 4, column 3");
    EXPECT_TRUE(moved.description);
}

TEST(WindowPlace, TheTableKeepsItsPlaceBesideTheGameAndStaysOnTheWorkArea) {
    const ScreenRect screen{0, 0, 1280, 800};
    const ScreenRect frame{-3, -22, 276, 139};  // border and title around a 270 x 114 client
    const struct {
        const char* what;
        int gameLeft, gameTop;
        ScreenRect workArea;
        ScreenRect expected;
    } cases[] = {
        {"where designed", 311, 241, screen, {311 - 68 - 3, 241 + 13 - 22, 276, 139}},
        {"the game at the left edge", 10, 241, screen, {0, 232, 276, 139}},
        {"the game low on the screen", 311, 780, screen, {240, 800 - 139, 276, 139}},
        {"the game past the right edge", 1250, 241, screen, {1280 - 276, 232, 276, 139}},
        {"a panel at the top", 311, 0, {0, 40, 1280, 760}, {240, 40, 276, 139}},
        {"a work area smaller than the window", 311, 241, {100, 50, 200, 100}, {100, 50, 276, 139}},
        {"a second monitor left of the first",
         -900,
         300,
         {-1280, 0, 1280, 1024},
         {-900 - 68 - 3, 300 + 13 - 22, 276, 139}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tableWindowPlace(c.gameLeft, c.gameTop, -68, 13, frame, c.workArea), c.expected)
            << c.what;
    }
    EXPECT_EQ(keptOnWorkArea({1200, 700, 163, 213}, screen), (ScreenRect{1117, 587, 163, 213}));
}

TEST(SwishPolicy, ABurstOfRequestsIsOnePlay) {
    SwishPolicy swish;
    EXPECT_TRUE(swish.request());
    for (int i = 1; i < 250; ++i) {
        EXPECT_FALSE(swish.request()) << "New Game's shuffle: one burst";
    }
    ASSERT_TRUE(swish.needsReadying(0)) << "readied at the first swish, not at start";
    swish.readied(SwishReadiness::Ready, 0);
    EXPECT_EQ(swish.play(), SwishMode::Sound);
    EXPECT_EQ(swish.requests(), 250);
    EXPECT_TRUE(swish.request()) << "the next move is a burst of its own";
    EXPECT_FALSE(swish.needsReadying(10));
    EXPECT_EQ(swish.play(), SwishMode::Sound);
}

TEST(SwishPolicy, WhatEachFindingPlays) {
    const struct {
        SwishReadiness found;
        SwishMode mode;
    } cases[] = {
        {SwishReadiness::Ready, SwishMode::Sound},
        {SwishReadiness::NoSoundFile, SwishMode::Beep},
        {SwishReadiness::NotASound, SwishMode::Beep},
        {SwishReadiness::NoPlayer, SwishMode::Beep},
        {SwishReadiness::NoDevice, SwishMode::Beep},
    };
    for (const auto& c : cases) {
        SwishPolicy swish;
        (void)swish.request();
        swish.readied(c.found, 0);
        EXPECT_EQ(swish.play(), c.mode) << static_cast<int>(c.found);
        (void)swish.request();
        EXPECT_EQ(swish.needsReadying(60000), c.found == SwishReadiness::NoDevice)
            << "only a missing device is looked for again";
    }
}

TEST(SwishPolicy, ASoundDeviceThatAppearsLaterIsUsed) {
    SwishPolicy swish;
    (void)swish.request();
    swish.readied(SwishReadiness::NoDevice, 1000);
    EXPECT_EQ(swish.play(), SwishMode::Beep) << "a move is always heard";
    (void)swish.request();
    EXPECT_FALSE(swish.needsReadying(1500)) << "not looked for at every key";
    EXPECT_EQ(swish.play(), SwishMode::Beep);
    (void)swish.request();
    ASSERT_TRUE(swish.needsReadying(3000));
    swish.readied(SwishReadiness::Ready, 3000);
    EXPECT_EQ(swish.play(), SwishMode::Sound);
    // Lost again under a playing sound: the beep, then looked for again.
    swish.deviceLost(4000);
    (void)swish.request();
    EXPECT_FALSE(swish.needsReadying(4100));
    EXPECT_EQ(swish.play(), SwishMode::Beep);
    EXPECT_TRUE(swish.needsReadying(6000));

    // Where a look costs nothing, it is made at every swish.
    SwishPolicy everyTime(0);
    (void)everyTime.request();
    everyTime.readied(SwishReadiness::NoDevice, 1000);
    EXPECT_TRUE(everyTime.needsReadying(1000));
}

}  // namespace
}  // namespace tavlora::game
