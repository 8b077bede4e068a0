/*
 * Plays games in a real window by key and mouse and checks the board afterwards. RunningGame keeps
 * a second board, the model, which a test moves by word alongside the window;
 * expectBoardEqualsModel then ends any glide and compares the two, so a move made on one side only
 * shows up as a difference. The finishing tests use arrange() for a board at or near home, set the
 * seconds through GameSeam and send the input that ends the game. Where that opens the high-score
 * window, the action for it is queued beforehand, as the call blocks until the window closes.
 */
#include "play_test.h"
#include "game_seam.h"

#include <QMenuBar>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QtTest>

#include "qt/board_view.h"
#include "qt/swish_player.h"
#include "qt_test_support.h"
#include "scores/high_score_record.h"

namespace tavlora::qt::testing {

namespace {

// The board's word for each arrow key, as the player reads the keys: the model's moves come from
// this table, not from the window's own.
std::string wordOfKey(int key) {
    switch (key) {
        case Qt::Key_Left:
            return "left";
        case Qt::Key_Up:
            return "up";
        case Qt::Key_Right:
            return "right";
        case Qt::Key_Down:
            return "down";
        default:
            // A key that is not an arrow has no word; the key storm hands this empty one to the
            // model for Key_X.
            return {};
    }
}

}  // namespace

namespace {

// The point is five pixels in from the widget's top left corner, so the click lands inside the
// tile.
void click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
}

}  // namespace

void PlayTest::arrowsMoveTilesAsTheirWordsSay() {
    RunningGame game;
    const std::pair<int, const char*> keys[] = {{Qt::Key_Left, "left"},   {Qt::Key_Up, "up"},
                                                {Qt::Key_Right, "right"}, {Qt::Key_Down, "down"},
                                                {Qt::Key_Down, "down"},   {Qt::Key_Left, "left"}};
    // The game starts on a shuffled board, so an arrow may be blocked at an edge. The model is
    // then blocked in the same way, and comparing after each key shows at which one the two part.
    for (const auto& [key, word] : keys) {
        pressKey(&game.window, key);
        game.model.moveSquare(word);
        game.expectBoardEqualsModel();
    }
    QVERIFY(clockOf(game.window)->isActive());
}

void PlayTest::otherKeysSwishAndBlockedArrowsAreSilent() {
    RunningGame game;
    game.arrange({"right"});  // empty cell 15: nothing is below it, so "up" is blocked
    // Counted after arrange(), whose moves are made on the window's own board. Its one move also
    // keeps the board unsolved: on the home board the first of the keys below would end the game.
    const int before = game.swishes();
    pressKey(&game.window, Qt::Key_Up);
    QCOMPARE(game.swishes(), before);
    for (const int key : {Qt::Key_A, Qt::Key_Space, Qt::Key_Shift, Qt::Key_Control, Qt::Key_Tab,
                          Qt::Key_Escape, Qt::Key_F1, Qt::Key_Alt}) {
        // Eight keys, none of them an arrow, each ask for one swish: hence before + 8 below.
        pressKey(&game.window, key);
    }
    // Alt let go alone selects the menu bar (File highlighted, no menu open yet), but the game
    // saw it first, as any other key.
    QCOMPARE(game.swishes(), before + 8);
    QVERIFY(game.window.menuBarSelected());
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    pressKey(game.window.menuBar(), Qt::Key_Escape);  // one Escape leaves it
    QVERIFY(!game.window.menuBarSelected());
    QCOMPARE(game.window.menuBar()->activeAction(), nullptr);
    game.expectBoardEqualsModel();
    QVERIFY(clockOf(game.window)->isActive());
}

void PlayTest::modifiersChangeNothingAndRepeatsCount() {
    RunningGame game;
    pressKey(&game.window, Qt::Key_Down, Qt::ShiftModifier);
    pressKey(&game.window, Qt::Key_Right, Qt::ControlModifier | Qt::AltModifier);
    // The last argument marks the press as an auto-repeat, which is what a held key sends; each
    // one must count as a move of its own.
    pressKey(&game.window, Qt::Key_Up, Qt::NoModifier, true);
    pressKey(&game.window, Qt::Key_Up, Qt::NoModifier, true);
    for (const char* word : {"down", "right", "up", "up"}) {
        game.model.moveSquare(word);
    }
    game.expectBoardEqualsModel();
}

void PlayTest::aKeyDuringAGlideCompletesItFirst() {
    RunningGame game;
    game.arrange({});
    BoardView* view = game.window.boardView();
    pressKey(&game.window, Qt::Key_Right);  // tile 15 glides from cell 15 to 16
    QVERIFY(view->presenter().gliding());
    const int x = view->tileLabel(15)->x();  // on its way from 84 to 125
    // Strictly between the two ends: the label has already left the third column at 84 and has not
    // yet reached the fourth at 125. The press must therefore show a first step of the glide at
    // once.
    QVERIFY2(x > 84 && x < 125, qPrintable(QString::number(x)));
    QCOMPARE(view->tileLabel(15)->y(), 123);
    pressKey(&game.window, Qt::Key_Down);  // tile 11 moves; tile 15's glide ends first
    // The first glide is cut short and does not run alongside the second: tile 15 must stand at
    // its end as soon as the second key is handled.
    QCOMPARE(view->tileLabel(15)->pos(), QPoint(125, 123));
    const int y = view->tileLabel(11)->y();  // on its way from 83 to 123
    QVERIFY2(y > 83 && y < 123, qPrintable(QString::number(y)));
    // Waiting here runs the event loop, so the second glide ends by itself and not through
    // completeGlides().
    QTRY_VERIFY_WITH_TIMEOUT(!view->presenter().gliding(), 2000);
    QCOMPARE(view->tileLabel(11)->pos(), QPoint(84, 123));
    // The model has stood on the home board since arrange() and only now gets the same two moves.
    game.model.moveSquare("right");
    game.model.moveSquare("down");
    game.expectBoardEqualsModel();
}

void PlayTest::keyStormEndsOnTheModelsBoard() {
    RunningGame game;
    const int keys[] = {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down, Qt::Key_X};
    // A fixed seed gives the same 10000 keys on each run, so a failure can be repeated.
    QRandomGenerator random(2026);
    std::vector<int> sent;
    for (int i = 0; i < 10000; ++i) {
        const int key = keys[random.bounded(5)];
        sent.push_back(key);
        // The events are posted, not sent, so they pile up before the first one is handled. The
        // queue takes ownership and deletes them, which is why they are made with new.
        QCoreApplication::postEvent(&game.window,
                                    new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    }
    QCoreApplication::processEvents();
    for (const int key : sent) {
        if (!clockOf(game.window)->isActive()) {
            break;  // solved on the way: the model stops where the game stopped
        }
        game.model.moveSquare(wordOfKey(key));
        if (game.model.checkFinished()) {
            break;
        }
    }
    game.expectBoardEqualsModel();
}

void PlayTest::keysDuringTheShufflePlayTheNewGame() {
    ProgramFolder folder;
    ScriptedPrompts prompts;
    GameWindow window(folder.path(), prompts);
    window.show();
    // Pressed while New Game runs: they wait in the queue and are moves of the new game.
    const int keys[] = {Qt::Key_Left, Qt::Key_Up, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down};
    for (const int key : keys) {
        QCoreApplication::postEvent(&window, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    }
    menuItem(window, "mnuNewgame")->trigger();
    // Taken after the shuffle and before processEvents() hands out the keys, so the model starts
    // from the new game's first board. A key let through during the shuffle would already be part
    // of this copy and would then be played on it a second time.
    board::Board model = window.game().board();
    // With no sound and no observer, the copy can be moved without a swish and without touching
    // the window's tiles.
    model.setSwishSound(nullptr);
    model.setMoveObserver(nullptr);
    QCoreApplication::processEvents();
    for (const int key : keys) {
        model.moveSquare(wordOfKey(key));
    }
    window.boardView()->presenter().completeGlides();
    for (board::TileIndex i = 1; i <= board::kTileCount; ++i) {
        QCOMPARE(window.game().board().tile(i).Tag, model.tile(i).Tag);
    }
}

void PlayTest::keysWhileTheTableIsOpenDoNotReachTheBoard() {
    RunningGame game;
    // Queued before the menu item is triggered, because the table is modal and trigger() returns
    // only after the helper has closed it with OK.
    whenHighScoreSettles([&](TableWindow& table) {
        for (const int key : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down}) {
            QTest::keyClick(&table, static_cast<Qt::Key>(key));
            // The name box gets the arrows as well, since a text field has its own use for them;
            // neither way may they reach the board.
            QTest::keyClick(nameBox(table, 1), static_cast<Qt::Key>(key));
        }
    });
    menuItem(game.window, "mnuHighScores")->trigger();
    game.expectBoardEqualsModel();
    pressKey(&game.window, Qt::Key_Left);  // and the game goes on afterwards
    game.model.moveSquare("left");
    game.expectBoardEqualsModel();
}

void PlayTest::clickMovesTheTilesInLineTowardTheGap() {
    RunningGame game;
    game.arrange({});
    BoardView* view = game.window.boardView();
    // Home leaves cell 16 empty, so 15 goes to 16, 14 to 15 and 13 to 14, and the gap ends where
    // the clicked tile stood, at cell 13.
    click(view->tileLabel(13));  // row 4: tiles 15, 14, 13 move right, nearest first
    for (int i = 0; i < 3; ++i) {
        game.model.moveSquare("right");
    }
    game.expectBoardEqualsModel();
    QCOMPARE(game.window.game().board().findEmptypos(), board::Cell{13});
    // The gap climbs from cell 13 through 9 and 5 to 1, four cells at each step.
    click(view->tileLabel(1));  // column 1: tiles 9, 5, 1 move down
    for (int i = 0; i < 3; ++i) {
        game.model.moveSquare("down");
    }
    game.expectBoardEqualsModel();
    click(view->tileLabel(2));  // row 1: the gap is at cell 1 now, tile 2 moves left
    game.model.moveSquare("left");
    game.expectBoardEqualsModel();
    QCOMPARE(game.window.game().board().findEmptypos(), board::Cell{2});
}

void PlayTest::clicksDoNothingOutOfLineOrWithoutAGame() {
    RunningGame game;
    game.arrange({});
    const int before = game.swishes();
    click(game.window.boardView()->tileLabel(1));  // neither in row 4 nor in column 4
    game.expectBoardEqualsModel();
    QCOMPARE(game.swishes(), before);
    // Before the first game a click on a tile beside the empty cell moves nothing either.
    ProgramFolder folder;
    ScriptedPrompts prompts;
    GameWindow fresh(folder.path(), prompts);
    fresh.show();
    // Tile 15 is next to the empty cell 16, so in a running game this click would move it.
    click(fresh.boardView()->tileLabel(15));
    QCOMPARE(fresh.game().board().findEmptypos(), board::Cell{16});
    QCOMPARE(fresh.swishPlayer()->requests(), 0);
}

void PlayTest::aClickThatSolvesTheBoardFinishesTheGame() {
    RunningGame game;
    // Tile 15 goes to cell 16, 14 to 15 and 10 down to 14, which leaves the gap at cell 10.
    game.arrange({"right", "right", "down"});  // tiles 15, 14 and 10 out of place
    game::GameSeam::setGametime(game.window.game(), 33);
    // The answer must be in the list before the board is solved, as an empty list counts as a
    // cancelled prompt.
    game.prompts.names << QStringLiteral("mouse");
    QString first;
    whenHighScoreSettles([&](TableWindow& table) { first = nameBox(table, 1)->text(); });
    // Tile 10 goes back from cell 14 to cell 10, while 14 and 15 still stand one cell too far to
    // the right.
    click(game.window.boardView()->tileLabel(10));  // one up: board still unsolved
    QVERIFY(clockOf(game.window)->isActive());
    click(game.window.boardView()->tileLabel(15));  // 14 then 15 left: solved on the second
    QVERIFY(!clockOf(game.window)->isActive());
    QVERIFY(game.window.game().board().checkFinished());
    QCOMPARE(first, QStringLiteral("mouse"));
    // The first 45 bytes of the table are its first record: 20 for the name and 25 for the time.
    QCOMPARE(game.folder.tableBytes().substr(0, 45),
             scores::HighScoreRecord("mouse", "33 sec").bytes());
}

void PlayTest::solvedBoardFinishesOnAKeyThatMovesNothing() {
    RunningGame game;
    game.folder.writeTimes({10, 20, 30, 40, 50});
    game.arrange({});  // as if the shuffle had ended on the home layout
    game::GameSeam::setGametime(game.window.game(), 5);
    game.prompts.names << QStringLiteral("Quick");
    whenHighScoreSettles(
        [](TableWindow& table) { QCOMPARE(nameBox(table, 1)->text(), QStringLiteral("Quick")); });
    // Space moves nothing, yet the board is checked after it and found solved. 5 seconds beat the
    // best time of 10, so the name goes into row 1.
    pressKey(&game.window, Qt::Key_Space);
    QVERIFY(!clockOf(game.window)->isActive());
    QCOMPARE(game.window.game().gametime(), 0);
    QCOMPARE(label(game.window, "lblComment")->text(),
             QStringLiteral("Press File then New Game to start another game."));
    // Right would be a possible move on this board, tile 15 into cell 16, so an unchanged count
    // shows that the key was dropped and not merely blocked.
    const int after = game.swishes();
    pressKey(&game.window, Qt::Key_Right);  // keys after the finish are ignored
    QCOMPARE(game.swishes(), after);
}

void PlayTest::finishWithoutABetterTimeOpensNothing() {
    RunningGame game;
    game.folder.writeTimes({10, 20, 30, 40, 50});
    const std::string before = game.folder.tableBytes();
    game.arrange({"right"});
    game::GameSeam::setGametime(game.window.game(), 50);  // equal to the fifth: not better
    // Gives the label a text to keep: the finish sets the count back to 0, but the time on show
    // must stay.
    label(game.window, "lblTime")->setText(QStringLiteral("50 sec"));
    pressKey(&game.window, Qt::Key_Left);
    QVERIFY(!clockOf(game.window)->isActive());
    QCOMPARE(game.window.game().gametime(), 0);
    QCOMPARE(game.prompts.namePrompts, 0);
    QVERIFY(game.prompts.problems.isEmpty());
    QCOMPARE(label(game.window, "lblTime")->text(), QStringLiteral("50 sec"));
    QCOMPARE(game.folder.tableBytes(), before);
}

void PlayTest::finishAtZeroSecondsOnlyShowsTheTable() {
    RunningGame game;
    game.folder.writeTimes({10, 20, 30, 40, 50});
    const std::string before = game.folder.tableBytes();
    // Tile 12 goes down into cell 16, and Up brings it back. The count is still the 0 that New
    // Game set.
    game.arrange({"down"});
    bool shown = false;
    whenHighScoreSettles([&](TableWindow& table) {
        shown = true;
        // The time field is 25 characters wide: 6 for the text and 19 spaces, made by padding an
        // empty string.
        QCOMPARE(timeBox(table, 5)->text(), QStringLiteral("50 sec%1").arg("", 19));
    });
    pressKey(&game.window, Qt::Key_Up);
    QVERIFY(shown);
    // 0 is less than the fifth time of 50, yet it does not count as a time to enter: no name is
    // asked for and the table stays as it was.
    QCOMPARE(game.prompts.namePrompts, 0);
    QCOMPARE(game.folder.tableBytes(), before);
}

void PlayTest::finishSaysWhatFailedWhenRecordFiveCannotBeRead() {
    RunningGame game;
    // Records start 90 bytes apart, so the fifth begins at 4 * 90 = 360, and a file of 400 bytes
    // holds only 40 of its 45.
    game.folder.writeTable(game.folder.tableBytes().substr(0, 400));  // record 5 cut short
    const std::string before = game.folder.tableBytes();
    game.arrange({"right"});
    game::GameSeam::setGametime(game.window.game(), 7);
    label(game.window, "lblTime")->setText(QStringLiteral("7 sec"));
    pressKey(&game.window, Qt::Key_Left);
    QVERIFY(!clockOf(game.window)->isActive());
    QCOMPARE(game.window.game().gametime(), 0);
    QCOMPARE(label(game.window, "lblComment")->text(),
             QStringLiteral("Press File then New Game to start another game."));
    QCOMPARE(label(game.window, "lblTime")->text(),
             QStringLiteral("7 sec"));  // the time stays on show
    // One message for the whole finish, and it must name both the file and the record.
    QCOMPARE(game.prompts.problems.size(), 1);
    const QString message = game.prompts.problems[0];
    QVERIFY2(message.contains(QString::fromStdString(game.folder.table().string())),
             qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("record 5")), qPrintable(message));
    QCOMPARE(game.prompts.namePrompts, 0);
    QCOMPARE(game.folder.tableBytes(), before);  // never written in this state
}

void PlayTest::finishWithNoTableMakesAFreshOneAndGoesOn() {
    RunningGame game;
    // Removes the folder together with the table in it, so the finish has to make both.
    std::filesystem::remove_all(game.folder.table().parent_path());
    game.prompts.names << QStringLiteral("first");
    game.arrange({"right"});
    game::GameSeam::setGametime(game.window.game(), 7);
    QStringList shown;
    whenHighScoreSettles([&](TableWindow& table) {
        shown << nameBox(table, 1)->text() << timeBox(table, 1)->text();
    });
    pressKey(&game.window, Qt::Key_Left);
    QVERIFY(game.prompts.problems.isEmpty());
    // The extra brackets keep the macro from splitting the list at its comma. The time is padded
    // to 25 characters, 5 of text and 20 spaces.
    QCOMPARE(shown, (QStringList{"first", "7 sec                    "}));
    const std::string shipped = tavlora::testing::readBytes(
        std::filesystem::path(TAVLORA_SOURCE_DIR) / "highscores" / "highscores.dat");
    const std::string table = game.folder.tableBytes();
    QCOMPARE(table.size(), shipped.size());
    // The new entry takes the record at byte 0, and the entry that was first moves on by one
    // record, to byte 90.
    QCOMPARE(table.substr(90, 45), shipped.substr(0, 45));  // the shipped first, one down
}

void PlayTest::finishSaysWhatFailedWhenRecordFiveDoesNotConvert() {
    RunningGame game;
    std::string bytes = game.folder.tableBytes();
    // Offset 360 is the start of record 5, and 20 more skip its name. The new text has two spaces
    // after the 7 and is 6 + 19 = 25 bytes long, so only the time field changes and the file keeps
    // its length.
    bytes.replace(360 + 20, 25, "7  sec" + std::string(19, ' '));
    game.folder.writeTable(bytes);
    game.arrange({"right"});
    game::GameSeam::setGametime(game.window.game(), 7);
    pressKey(&game.window, Qt::Key_Left);
    QCOMPARE(game.prompts.problems.size(), 1);
    // The message must quote the text that did not convert.
    QVERIFY2(game.prompts.problems[0].contains(QStringLiteral("7  sec")),
             qPrintable(game.prompts.problems[0]));
    QCOMPARE(game.prompts.namePrompts, 0);
    // The record that does not convert is neither repaired nor overwritten, and the new time is
    // not entered.
    QCOMPARE(game.folder.tableBytes(), bytes);
}

}  // namespace tavlora::qt::testing
