// The board as the game plays it for every front end: the presenter's calls of a recording
// surface for a glide, its frames and its end, a board laid out anew, the device pixels at a
// screen's scale, and what screen readers are told and when.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "board/board.h"
#include "game/texts.h"
#include "game/view/board_look.h"
#include "game/view/board_motion.h"
#include "game/view/board_presenter.h"
#include "game/view/board_surface.h"
#include "game_test_support.h"

namespace tavlora::game {
namespace {

// A front end's board that writes down each call, on a clock the test sets.
class RecordingSurface : public BoardSurface {
public:
    // Tiles and the empty cell share one list, so a test can compare the whole run of placements
    // in call order, coordinates included.
    struct Place {
        board::TileIndex tile;  // 0 for the empty cell
        int left;
        int top;
        bool operator==(const Place&) const = default;
    };

    [[nodiscard]] double scale() const override { return scaleNow; }
    void placeTile(board::TileIndex tile, int left, int top) override {
        places.push_back({tile, left, top});
    }
    // The three naming calls write to one list under the prefixes "tile N: ", "board: " and
    // "empty: ", so a comparison also checks their order across kinds. Announcements go to a list
    // of their own.
    void nameTile(board::TileIndex tile, std::string_view name) override {
        told.push_back("tile " + std::to_string(tile) + ": " + std::string(name));
    }
    void describeBoard(std::string_view description) override {
        told.push_back("board: " + std::string(description));
    }
    void placeEmptyCell(int left, int top) override { places.push_back({0, left, top}); }
    void nameEmptyCell(std::string_view name) override {
        told.push_back("empty: " + std::string(name));
    }
    void announce(std::string_view text) override { announced.emplace_back(text); }
    // No timer stands behind this: the flag records what the presenter asked for, and a test plays
    // the timer by moving the clock and calling frame().
    void startFrames() override { framesRun = true; }
    void stopFrames() override { framesRun = false; }
    [[nodiscard]] std::int64_t now() const override { return clock; }

    // The last place the tile was put at, if any.
    [[nodiscard]] std::optional<Place> lastPlaceOf(board::TileIndex tile) const {
        // Searched from the back, since a gliding tile is placed once a frame and the newest place
        // is the one on screen.
        for (auto place = places.rbegin(); place != places.rend(); ++place) {
            if (place->tile == tile) {
                return *place;
            }
        }
        return std::nullopt;
    }
    // Forgets the recorded calls but keeps scale, clock and framesRun, so a glide under way goes
    // on across it.
    void clear() {
        places.clear();
        told.clear();
        announced.clear();
    }

    double scaleNow = 1;
    std::int64_t clock = 1000;
    bool framesRun = false;
    std::vector<Place> places;
    std::vector<std::string> told;
    std::vector<std::string> announced;
};

// A tile's place at rest, in device pixels at scale.
RecordingSurface::Place restingPlace(const board::Board& board, board::TileIndex tile,
                                     double scale) {
    // Read from the board as it stands, so after a move this is the tile's new cell, even while
    // the surface still shows it gliding.
    const board::Tile& at = board.tile(tile);
    return {tile, devicePixelsOfTwips(at.Left, scale), devicePixelsOfTwips(at.Top, scale)};
}

class BoardPresenterTest : public ::testing::Test {
protected:
    // Runs after the members are built, so the presenter is made on a board not yet initialised.
    // Each test then starts with the empty cell at 16.
    BoardPresenterTest() { board.initialise(); }

    // Slides tile 15 right into the empty cell 16, as a key would, and shows the move.
    void slideFifteen() {
        // Taken before the move: afterwards cellOf(15) is 16, and the glide would have no old cell
        // to start from.
        const board::Cell from = board.cellOf(15);
        board.moveSquare("right");
        presenter.showMove(15, from);
    }

    // The order of these three matters: the presenter is built from the board and the surface, so
    // it must come after them, and it is destroyed first.
    board::Board board;
    RecordingSurface surface;
    BoardPresenter presenter{board, surface};
};

TEST_F(BoardPresenterTest, AGlideRunsItsFramesOnTheClockAndEndsOnItsCell) {
    slideFifteen();
    const RecordingSurface::Place cell = restingPlace(board, 15, 1);
    const std::optional<RecordingSurface::Place> first = surface.lastPlaceOf(15);
    ASSERT_TRUE(first);
    EXPECT_LT(first->left, cell.left) << "the first frame shows the tile on its way, not there";
    // Cell 15, the one just left; the board itself already has the tile on cell 16.
    EXPECT_GT(first->left, devicePixelsOfTwips(cellPlace(board, 15).left, 1))
        << "... and already off its old cell";
    EXPECT_TRUE(surface.framesRun);
    EXPECT_TRUE(presenter.gliding());

    // Frames come every kFrameMilliseconds until the glide's time is spent.
    const int framesLeft = (Glide::kMilliseconds - Glide::kFirstFrameMilliseconds +
                            BoardMotion::kFrameMilliseconds - 1) /
                           BoardMotion::kFrameMilliseconds;
    int last = first->left;
    // The division above rounds up, so the last frame is the first at or past the glide's end.
    // Were 100 ms left at 16 ms a frame, it would give 115 / 16 = 7: six frames reach 96 ms, the
    // seventh 112.
    for (int i = 1; i <= framesLeft; ++i) {
        surface.clock += BoardMotion::kFrameMilliseconds;
        presenter.frame();
        const int left = surface.lastPlaceOf(15)->left;
        // Not strictly greater: places are whole pixels, and slow frames near the end can round to
        // the same one.
        EXPECT_GE(left, last) << "frame " << i;
        last = left;
        // The presenter has to stop the frames itself, in the very frame that finds the glide
        // over.
        EXPECT_EQ(surface.framesRun, i < framesLeft) << "frame " << i;
    }
    EXPECT_EQ(surface.lastPlaceOf(15), cell) << "the last frame puts it on its cell";
    EXPECT_FALSE(presenter.gliding());
}

TEST_F(BoardPresenterTest, CompletingTheGlidesPutsEveryGlidingTileOnItsCellAtOnce) {
    slideFifteen();
    surface.clear();
    presenter.completeGlides();
    EXPECT_EQ(surface.places, (std::vector<RecordingSurface::Place>{restingPlace(board, 15, 1)}))
        << "only the gliding tile moves";
    EXPECT_FALSE(surface.framesRun);
    EXPECT_FALSE(presenter.gliding());
    // Past the glide's whole time, as when a timer tick already on its way arrives after the glide
    // was cut.
    surface.clock += Glide::kMilliseconds;
    surface.clear();
    presenter.frame();
    EXPECT_TRUE(surface.places.empty()) << "a late frame moves nothing";
}

TEST_F(BoardPresenterTest, ShowingTheBoardCutsTheGlidesAndPlacesEveryTileAndTheEmptyCell) {
    slideFifteen();
    surface.clear();
    presenter.showBoard();
    EXPECT_FALSE(surface.framesRun);
    EXPECT_FALSE(presenter.gliding());
    // After clear() a tile that was not placed again has no last place and fails here, so tiles
    // that never moved are checked too.
    for (board::TileIndex tile = 1; tile <= board::kTileCount; ++tile) {
        EXPECT_EQ(surface.lastPlaceOf(tile), restingPlace(board, tile, 1)) << "tile " << tile;
    }
    const board::CellPlace empty = cellPlace(board, board.findEmptypos());
    EXPECT_EQ(surface.lastPlaceOf(0),
              (RecordingSurface::Place{0, devicePixelsOfTwips(empty.left, 1),
                                       devicePixelsOfTwips(empty.top, 1)}));
}

TEST_F(BoardPresenterTest, PlacesAreTheDevicePixelsOfTheSurfacesScale) {
    for (const double scale : {1.0, 1.5, 2.0}) {
        surface.scaleNow = scale;
        surface.clear();
        presenter.showBoard();
        for (board::TileIndex tile = 1; tile <= board::kTileCount; ++tile) {
            const board::Tile& at = board.tile(tile);
            const RecordingSurface::Place place = *surface.lastPlaceOf(tile);
            // Whole 96-dpi pixels scaled: the designed pixel times the scale, rounded.
            EXPECT_EQ(place.left, devicePixels(layout::pixels(at.Left), scale))
                << "tile " << tile << " at scale " << scale;
            EXPECT_EQ(place.top, devicePixels(layout::pixels(at.Top), scale))
                << "tile " << tile << " at scale " << scale;
        }
        // Neighbouring tiles stand exactly a scaled cell apart.
        const int step =
            devicePixels(layout::pixels(board.tile(2).Left - board.tile(1).Left), scale);
        // Each place is rounded by itself, so the gap could differ from the rounded step. At 1.5,
        // tiles at 30 and 645 twips land on 3 and 65, 62 apart, and the step of 615 twips is 41
        // pixels, 61.5, also 62.
        EXPECT_EQ(surface.lastPlaceOf(2)->left - surface.lastPlaceOf(1)->left, step) << scale;
    }
    surface.scaleNow = 1.5;
    slideFifteen();
    // The clock passes the glide's end with no frame() in between, so redraw() has to bring the
    // tile to its cell by itself.
    surface.clock += Glide::kMilliseconds;
    presenter.redraw();
    EXPECT_EQ(surface.lastPlaceOf(15), restingPlace(board, 15, 1.5))
        << "a new scale puts the glide where it stands at that scale";
}

TEST_F(BoardPresenterTest, NoNameIsMadeBeforeAScreenReaderCameAndEveryOneIsRightFromThen) {
    presenter.showBoard();
    slideFifteen();
    EXPECT_TRUE(surface.told.empty());
    EXPECT_TRUE(surface.announced.empty());

    surface.clear();
    presenter.screenReaderCame();
    std::vector<std::string> everyName;
    for (board::TileIndex tile = 1; tile <= board::kTileCount; ++tile) {
        // cellOf() gives the cells after the slide, so tile 15 is expected at 16: the names must
        // follow a move made before anyone listened.
        everyName.push_back("tile " + std::to_string(tile) + ": " +
                            texts::tileName(tile, board.cellOf(tile)));
    }
    everyName.push_back("board: " + texts::boardDescription(board));
    everyName.push_back("empty: " + texts::emptyCellName(board.findEmptypos()));
    EXPECT_EQ(surface.told, everyName) << "all at once, as the board stands";
    // One announcement for the whole board; the names are told without being read out one by one.
    EXPECT_EQ(surface.announced, (std::vector<std::string>{texts::boardDescription(board)}));

    // From then on each move tells what changed, and only that.
    surface.clear();
    // Comes after clear(), so the list compared below also shows that ending a glide tells no
    // name.
    presenter.completeGlides();
    // The earlier slide left cell 15 empty, and tile 11 stands right above it. The move swaps
    // them: the tile goes to 15, the empty cell to 11.
    const board::Cell from = board.cellOf(11);
    board.moveSquare("down");  // tile 11 down into the empty cell 15
    presenter.showMove(11, from);
    EXPECT_EQ(surface.told, (std::vector<std::string>{
                                "tile 11: " + texts::tileName(11, 15),
                                "board: " + texts::boardDescription(board),
                                "empty: " + texts::emptyCellName(11),
                            }));
    EXPECT_EQ(surface.announced, (std::vector<std::string>{texts::tileName(11, 15)}));
    surface.clear();
    presenter.screenReaderCame();
    EXPECT_TRUE(surface.told.empty()) << "a screen reader that comes again changes nothing";
}

// The game with this presenter as its board.
class PresentedFrontEnd : public testing::ScriptedFrontEnd {
public:
    // Holds a reference to the caller's pointer, not its value: the game needs a front end to be
    // built, and the presenter needs the game's board. The pointer is filled in once both exist,
    // and boardDisplay() must not be called before that.
    explicit PresentedFrontEnd(BoardPresenter*& presenter) : presenter_(presenter) {}
    ::tavlora::game::BoardDisplay& boardDisplay() override { return *presenter_; }

private:
    BoardPresenter*& presenter_;
};

TEST(BoardPresenterInTheGame, AClickThatSlidesTwoTilesAnnouncesBothInTheOrderTheySlid) {
    testing::TempFolder folder;
    BoardPresenter* presenter = nullptr;
    PresentedFrontEnd frontEnd(presenter);
    Game game(frontEnd,
              {folder.path(), testing::tableOfTimes({60, 120, 180, 240, 300}), false, {}});
    RecordingSurface surface;
    // Declared after the game whose board it shows, so it is gone before that board is.
    BoardPresenter playing(game.board(), surface);
    // Must be set before the first call that makes the game ask for its display, newGame() below
    // included.
    presenter = &playing;
    // Without a screen reader nothing is announced, and the list checked at the end would stay
    // empty.
    playing.screenReaderCame();
    game.newGame();
    // Undoes the new game's shuffle, so that the click meets a known board: 14 and 15 in the
    // bottom row, left of the empty cell.
    game.board().resetHome();  // the empty cell 16
    surface.clear();
    game.tileClicked(14);  // 15, then 14, slide right
    EXPECT_EQ(surface.announced,
              (std::vector<std::string>{texts::tileName(15, 16), texts::tileName(14, 15)}));
    // The clock has not moved since the click, so neither glide has had time to end.
    EXPECT_TRUE(playing.gliding()) << "the two glide together";
    // Two tiles moved one cell right, so the gap moved two left, from 16 to 14.
    EXPECT_EQ(surface.lastPlaceOf(0)->left,
              devicePixelsOfTwips(cellPlace(game.board(), 14).left, surface.scale()))
        << "the empty cell where the click left it";
}

}  // namespace
}  // namespace tavlora::game
