// The texts the game makes up from its state, for the front ends to show and screen readers to
// read, and the direction words the keys stand for.

#include <gtest/gtest.h>

#include <string>

#include "board/board.h"
#include "game/direction.h"
#include "game/texts.h"

namespace tavlora::game {
namespace {

// Pins the exact wording of the texts built from tiles, cells and table rows, and the word for
// each direction. The comparisons are literal, so a changed comma, space or capital fails them.
TEST(Texts, TilesAndTheEmptyCellAreNamedByRowAndColumn) {
    struct Case {
        board::TileIndex tile;
        board::Cell cell;
        const char* name;
    };
    // Cells count from 1 along the rows: row is (cell - 1) / 4 + 1, column (cell - 1) % 4 + 1.
    // Cell 6 gives 5 / 4 + 1 = 2 and 5 % 4 + 1 = 2.
    const Case cases[] = {
        {7, 6, "7, row 2, column 2"},   {1, 1, "1, row 1, column 1"},
        {12, 4, "12, row 1, column 4"}, {15, 13, "15, row 4, column 1"},
        {3, 16, "3, row 4, column 4"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(texts::tileName(c.tile, c.cell), c.name);
    }
    EXPECT_EQ(texts::emptyCellName(16), "Empty, row 4, column 4");
    EXPECT_EQ(texts::emptyCellName(5), "Empty, row 2, column 1");
    // The last cell of a row shows why 1 is taken off first: 8 / 4 + 1 would give row 3.
    EXPECT_EQ(texts::emptyCellName(8), "Empty, row 2, column 4");
}

TEST(Texts, TheBoardIsDescribedRowByRow) {
    board::Board board;
    board.initialise();
    EXPECT_EQ(texts::boardDescription(board),
              "Row 1: 1, 2, 3, 4. Row 2: 5, 6, 7, 8. Row 3: 9, 10, 11, 12. Row 4: 13, 14, 15, "
              "empty.");
    // The word is the way the tile slides, so the empty cell goes the opposite way: 15 moves
    // right, then 11 moves down.
    board.moveSquare("right");
    board.moveSquare("down");  // the empty cell goes to 15, then to 11
    EXPECT_EQ(texts::boardDescription(board),
              "Row 1: 1, 2, 3, 4. Row 2: 5, 6, 7, 8. Row 3: 9, 10, empty, 12. Row 4: 13, 14, 11, "
              "15.");
}

TEST(Texts, CaptionsAndLabels) {
    // One-digit numbers get a leading space, making each caption two characters long.
    EXPECT_EQ(texts::tileCaption(7), " 7");
    EXPECT_EQ(texts::tileCaption(1), " 1");
    EXPECT_EQ(texts::tileCaption(10), "10");
    EXPECT_EQ(texts::tileCaption(15), "15");
    for (int row = 1; row <= 5; ++row) {
        const std::string n = std::to_string(row);
        EXPECT_EQ(texts::rowLabel(row), n + ".");
        EXPECT_EQ(texts::placeNameBox(row), "Place " + n + " name");
        EXPECT_EQ(texts::placeTimeBox(row), "Place " + n + " time");
    }
}

TEST(Direction, EachArrowHasTheBoardsWordAndAnyOtherKeyNone) {
    EXPECT_EQ(wordOf(Direction::Left), "left");
    EXPECT_EQ(wordOf(Direction::Up), "up");
    EXPECT_EQ(wordOf(Direction::Right), "right");
    EXPECT_EQ(wordOf(Direction::Down), "down");
    EXPECT_EQ(wordOf(Direction::None), "");
}

}  // namespace
}  // namespace tavlora::game
