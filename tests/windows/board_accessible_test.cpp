// The board's accessible object as a screen reader calls it: its children are the tiles and the
// empty cell, each found by a point where it is drawn, and nothing is told once the board has
// gone.

#include "windows/board_accessible.h"

#include <gtest/gtest.h>

#include <string>

namespace tavlora::windows {
namespace {

VARIANT childId(long id) {
    VARIANT child;
    child.vt = VT_I4;
    child.lVal = id;
    return child;
}

std::wstring nameOf(IAccessible& object, long id) {
    BSTR name = nullptr;
    if (object.get_accName(childId(id), &name) != S_OK) {
        return L"(none)";
    }
    std::wstring text(name);
    ::SysFreeString(name);
    return text;
}

// Tile 1 and the empty cell on a board, and the accessible object over them. Where they stand on
// the screen is the players' cases' to see: the board there is the game's own window.
class BoardAccessibleTest : public ::testing::Test {
protected:
    void SetUp() override {
        things_.name = L"Board";
        things_.description = L"Row 1: 1, empty.";
        things_.names[1] = L"1, row 1, column 1";
        things_.places[1] = RECT{2, 3, 42, 43};
        things_.names[BoardThings::kEmptyCellChild] = L"Empty, row 1, column 2";
        things_.descriptions[BoardThings::kEmptyCellChild] = L"The empty cell";
        things_.places[BoardThings::kEmptyCellChild] = RECT{43, 3, 83, 43};
        object_ = new BoardAccessible(nullptr, things_);
    }
    void TearDown() override { object_->Release(); }

    BoardThings things_;
    BoardAccessible* object_ = nullptr;
};
TEST_F(BoardAccessibleTest, theChildrenAreTheTilesAndTheEmptyCellEachByItsName) {
    long count = 0;
    ASSERT_EQ(object_->get_accChildCount(&count), S_OK);
    EXPECT_EQ(count, 16);
    IDispatch* child = nullptr;
    EXPECT_EQ(object_->get_accChild(childId(1), &child), S_FALSE);  // a simple child
    EXPECT_EQ(child, nullptr);
    EXPECT_EQ(nameOf(*object_, CHILDID_SELF), L"Board");
    EXPECT_EQ(nameOf(*object_, 1), L"1, row 1, column 1");
    EXPECT_EQ(nameOf(*object_, 16), L"Empty, row 1, column 2");
    EXPECT_EQ(nameOf(*object_, 2), L"(none)");  // not named yet
    BSTR name = nullptr;
    EXPECT_EQ(object_->get_accName(childId(17), &name), E_INVALIDARG);
    BSTR description = nullptr;
    ASSERT_EQ(object_->get_accDescription(childId(16), &description), S_OK);
    EXPECT_STREQ(description, L"The empty cell");
    ::SysFreeString(description);
}

TEST_F(BoardAccessibleTest, aPointFindsTheThingDrawnThere) {
    struct Case {
        POINT point;
        long child;
    };
    for (const Case& at :
         {Case{{2, 3}, 1}, Case{{41, 42}, 1}, Case{{42, 10}, CHILDID_SELF},  // between the two
          Case{{50, 10}, BoardThings::kEmptyCellChild}, Case{{1, 1}, CHILDID_SELF},
          Case{{83, 10}, CHILDID_SELF}}) {
        EXPECT_EQ(things_.childAt(at.point), at.child) << at.point.x << "," << at.point.y;
    }
}

TEST_F(BoardAccessibleTest, aTileDrawnOverTheEmptyCellIsTheOneFound) {
    things_.places[1] = RECT{30, 3, 70, 43};  // gliding into the empty cell
    EXPECT_EQ(things_.childAt(POINT{50, 10}), 1);
    EXPECT_EQ(things_.childAt(POINT{75, 10}), BoardThings::kEmptyCellChild);
}

TEST_F(BoardAccessibleTest, aScreenReaderHoldingItOnceTheBoardIsGoneIsToldNothing) {
    object_->disconnect();
    BSTR name = nullptr;
    EXPECT_EQ(object_->get_accName(childId(1), &name), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(name, nullptr);
    long left = 0, top = 0, width = 0, height = 0;
    EXPECT_EQ(object_->accLocation(&left, &top, &width, &height, childId(1)), CO_E_OBJNOTCONNECTED);
}

}  // namespace
}  // namespace tavlora::windows
