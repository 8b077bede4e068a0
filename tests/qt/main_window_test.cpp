/*
 * Drives a real GameWindow from outside and checks what its widgets, menus, clock and sound player
 * show or do. A test that needs the window gives it a ProgramFolder and a Prompts object, both
 * declared before the window so that they outlive it. Actions reach the game in two ways: through
 * menu items and key presses, as a player would send them, or straight through window.game(). The
 * results are read back from the labels, the board and the clock. Where an action blocks in an
 * event loop, whatever ends that loop is queued beforehand.
 */
#include "main_window_test.h"
#include "game_seam.h"

#include <QImageReader>
#include <QMenuBar>
#include <QMessageBox>
#include <QProxyStyle>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <limits>

#include "first_boards.h"
#include "qt/board_view.h"
#include "qt/swish_player.h"
#include "qt_test_support.h"

namespace tavlora::qt::testing {

namespace {

// Both help tests compare against this text character for character, so the wording here and in
// the program must change together.
const QString kOverview = QStringLiteral(
    "The whole point to this game is to get the blocks ordered from left to right by moving the "
    "blocks into empty space using all four of your arrow keys. The blocks should look the way "
    "that you see them before you press File and New game. When you do this the blocks are "
    "shuffled randomly. Enjoy!");

// Tile positions are in twips and label positions in pixels: a Left of 1260 must show as x = 1260
// / 15 = 84. Call it only when no tile is gliding, since a label on its way is not yet at its
// tile's place. A failed QCOMPARE returns from this helper alone; the test is marked as failed,
// but its remaining lines still run.
void expectTilesShowTheBoard(GameWindow& window) {
    for (board::TileIndex i = 1; i <= board::kTileCount; ++i) {
        const board::Tile& tile = window.game().board().tile(i);
        const QPoint place = window.boardView()->tileLabel(i)->pos();
        QCOMPARE(place, QPoint(qRound(tile.Left / 15), qRound(tile.Top / 15)));
    }
}

// Runs the application's event loop as the program does; its exit code, or 99 when nothing
// ended it within five seconds.
int runEventLoopUntilItEnds() {
    // The timer lives on the stack, so it is gone once the loop has ended and cannot fire into a
    // later test's loop. Code 99 cannot be mistaken for the 0 that the callers expect.
    QTimer failsafe;
    failsafe.setSingleShot(true);
    QObject::connect(&failsafe, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    failsafe.start(5000);
    return QCoreApplication::exec();
}

}  // namespace

void MainWindowTest::startsWithTheHomeLayoutAndNoGame() {
    ProgramFolder folder;
    ScriptedPrompts prompts;
    GameWindow window(folder.path(), prompts);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.windowTitle(), QStringLiteral("Tavlora"));
    QCOMPARE(window.centralWidget()->size(), QSize(163, 213));
    // Equal minimum and maximum sizes mean that the window cannot be resized.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(window.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(window.windowFlags() & Qt::WindowCloseButtonHint);
    for (board::TileIndex i = 1; i <= 15; ++i) {
        // The number is padded with a space to two characters, so 1 becomes a space and a 1, while
        // 15 stays as it is.
        QCOMPARE(window.boardView()->tileLabel(i)->text(), QStringLiteral("%1").arg(i, 2));
    }
    // Spells out one padded label, so that the format does not rest on the arg call above alone.
    QCOMPARE(window.boardView()->tileLabel(1)->text(), QStringLiteral(" 1"));
    QCOMPARE(label(window, "Label1")->text(), QStringLiteral("Time :"));
    QVERIFY(label(window, "lblTime")->text().isEmpty());
    QCOMPARE(label(window, "lblComment")->text(),
             QStringLiteral("Press File then New Game to start the game."));
    QVERIFY(!clockOf(window)->isActive());
    QCOMPARE(clockOf(window)->interval(), 1000);
    QCOMPARE(window.game().gametime(), 0);
    // Fifteen tiles on sixteen cells leave the last cell empty at home, and the board already
    // counts as finished although no game has been played.
    QCOMPARE(window.game().board().findEmptypos(), board::Cell{16});
    QVERIFY(window.game().board().checkFinished());
    expectTilesShowTheBoard(window);
    QCOMPARE(window.swishPlayer()->requests(), 0);
}

void MainWindowTest::menusAreExactlyAsDesigned() {
    ProgramFolder folder;
    ScriptedPrompts prompts;
    GameWindow window(folder.path(), prompts);
    const QList<QAction*> menus = window.menuBar()->actions();
    QCOMPARE(menus.size(), 2);
    QCOMPARE(menus[0]->text(), QStringLiteral("File"));
    QCOMPARE(menus[1]->text(), QStringLiteral("Help"));
    const QStringList fileItems{"New Game", "High Scores", "Exit"};
    const QList<QAction*> file = menus[0]->menu()->actions();
    QCOMPARE(file.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(file[i]->text(), fileItems[i]);
    }
    const QList<QAction*> help = menus[1]->menu()->actions();
    QCOMPARE(help.size(), 1);
    QCOMPARE(help[0]->text(), QStringLiteral("Overview of the game"));
    // The six actions, three under File, one under Help and the two menus themselves, are held to
    // the same rules. The last check keeps out the ampersand with which Qt marks an Alt mnemonic.
    for (QAction* item : file + help + menus) {
        QVERIFY(item->isEnabled());
        QVERIFY(item->isVisible());
        QVERIFY(item->shortcut().isEmpty());
        QVERIFY(!item->isSeparator());
        QVERIFY(!item->isCheckable());
        QVERIFY(!item->text().contains('&'));
    }
}

void MainWindowTest::keysDoNothingBeforeTheFirstGame() {
    ProgramFolder folder;
    ScriptedPrompts prompts;
    GameWindow window(folder.path(), prompts);
    window.show();
    // On the home board Right or Down could move a tile into cell 16, so it is the missing game
    // that has to stop them, not a blocked move.
    for (const int key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_A,
                          Qt::Key_Shift, Qt::Key_Alt}) {
        pressKey(&window, key);
    }
    QTest::keyClick(window.menuBar(), Qt::Key_Right);  // even when meant for the menu bar
    QVERIFY(window.game().board().checkFinished());
    // 1260 twips is pixel 84, the third column: tile 15 has not moved into the gap beside it.
    QCOMPARE(window.game().board().tile(15).Left, 1260.0F);
    QCOMPARE(window.swishPlayer()->requests(), 0);
    QVERIFY(!clockOf(window)->isActive());
}

void MainWindowTest::helpShowsTheOverview() {
    ProgramFolder folder;
    ScriptedPrompts prompts;
    GameWindow window(folder.path(), prompts);
    menuItem(window, "mnuOverview")->trigger();
    // Comparing the whole list also shows that the text was asked for once and not twice.
    QCOMPARE(prompts.helpTexts, QStringList{kOverview});
    QCOMPARE(prompts.parents.back(), &window);
}

void MainWindowTest::helpThroughTheRealMessageBox() {
    ProgramFolder folder;
    DialogPrompts prompts;
    GameWindow window(folder.path(), prompts);
    window.show();
    bool seen = false;
    // trigger() below does not return while the message box is open, so these checks are queued
    // first and run inside the box's own event loop. The click at their end closes the box and
    // lets trigger() return.
    QTimer::singleShot(50, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box != nullptr);
        seen = true;
        QCOMPARE(box->windowTitle(), QStringLiteral("Tavlora"));
        QCOMPARE(box->text(), kOverview);
        QCOMPARE(box->icon(), QMessageBox::NoIcon);
        QCOMPARE(box->buttons().size(), 1);
        QCOMPARE(box->standardButtons(), QMessageBox::Ok);
        box->button(QMessageBox::Ok)->click();
    });
    menuItem(window, "mnuOverview")->trigger();
    // A lambda that did not run would fail nothing by itself, so the flag shows that the box did
    // come up.
    QVERIFY(seen);
}

void MainWindowTest::exitEndsTheProgram() {
    ProgramFolder folder;
    ScriptedPrompts prompts;
    GameWindow window(folder.path(), prompts);
    window.show();
    window.game().newGame();
    // Queued with a delay of 0 so that it runs once exec() is under way; a quit asked for before
    // the loop starts would not end it.
    QTimer::singleShot(0, menuItem(window, "mnuExit"), &QAction::trigger);
    QCOMPARE(runEventLoopUntilItEnds(), 0);
    // Leaving in the middle of a game must not touch the high-score table: it still holds the
    // shipped bytes.
    QCOMPARE(folder.tableBytes(), tavlora::testing::readBytes(std::filesystem::path(
                                      TAVLORA_SOURCE_DIR "/highscores/highscores.dat")));
}

void MainWindowTest::closeBoxEndsTheProgram() {
    ProgramFolder folder;
    ScriptedPrompts prompts;
    GameWindow window(folder.path(), prompts);
    window.show();
    QTimer::singleShot(0, &window, &QWidget::close);
    // Closing the window must end the loop with 0, as Exit does; 99 would mean that the program
    // went on without its window.
    QCOMPARE(runEventLoopUntilItEnds(), 0);
}

// The arrows are made only when drawn, and then are exactly those of the platform's style.
void MainWindowTest::theMenuBarsOverflowArrowsAreTheStylesOwn() {
    QProxyStyle platformStyle;  // the platform's own style, nothing changed
    for (const auto arrow :
         {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
        const QIcon ours = QApplication::style()->standardIcon(arrow);
        const QIcon theirs = platformStyle.standardIcon(arrow);
        // Two null icons would give equal empty images below, so the icon is first checked to
        // exist.
        QVERIFY(!ours.isNull());
        for (const int size : {8, 16, 32}) {
            // QIcon has no comparison of its own, so the drawn pictures are compared, at three
            // sizes.
            QCOMPARE(ours.pixmap(size).toImage(), theirs.pixmap(size).toImage());
        }
    }
}

void MainWindowTest::theWindowIconIsEachRenderingAsShipped() {
    // What the X server is given for the window: a picture at each of the sizes the icon lists,
    // each the PNG rendering of that size as it is.
    const QIcon icon = QApplication::windowIcon();
    QList<QSize> sizes;
    for (const int side : {16, 32, 48, 64, 128, 256}) {
        sizes.append(QSize(side, side));
        QImageReader reader(QStringLiteral(":/icons/tavlora-%1.png").arg(side), "png");
        // Goes through a QPixmap as the icon's picture does, so that a difference in pixel format
        // alone does not make the images unequal.
        const QImage shipped = QPixmap::fromImage(reader.read()).toImage();
        // A rendering that cannot be read gives a null image, which must not pass by matching
        // another null one.
        QVERIFY(!shipped.isNull());
        QCOMPARE(icon.pixmap(QSize(side, side), 1.0).toImage(), shipped);
    }
    // The lists must agree in length and order: a seventh size in the icon would fail here, though
    // the loop above would not notice it.
    QCOMPARE(icon.availableSizes(), sizes);
    // Between sizes, the next larger rendering scaled down.
    QCOMPARE(icon.pixmap(QSize(24, 24), 1.0).size(), QSize(24, 24));
    QCOMPARE(icon.actualSize(QSize(24, 24)), QSize(24, 24));
}

void MainWindowTest::soundWaitsForTheFirstRequestAndBeepsWithoutItsFile() {
    ProgramFolder folder;
    ScriptedPrompts prompts;
    GameWindow window(folder.path(), prompts);
    QCOMPARE(window.swishPlayer()->mode(), SwishPlayer::Mode::Unset);  // nothing at start
    QCOMPARE(textOfPath(window.swishPlayer()->soundPath()), folder.path() + "/sound/swish.wav");
    // The mode is settled by the first request and not by the constructor, so it is read both
    // before and after this call.
    window.swishPlayer()->requestSwish();
    // The test's copy of the game has its sound but not the swish plugin (the real program's
    // plugin is heard in the swish test).
    QCOMPARE(window.swishPlayer()->mode(), SwishPlayer::Mode::Beep);

    tavlora::testing::TempFolder empty;
    // This player has neither a sound file nor a plugin. All 100 requests must still be counted,
    // and the mode must be Beep at the end.
    SwishPlayer missing(empty.path() / "swish.wav", {});
    for (int i = 0; i < 100; ++i) {
        missing.requestSwish();
    }
    QCoreApplication::processEvents();
    QCOMPARE(missing.mode(), SwishPlayer::Mode::Beep);
    QCOMPARE(missing.requests(), 100);
}

void MainWindowTest::aCopyWithoutItsSwishPluginBeeps() {
    ProgramFolder folder;
    // The shipped sound is in place, so a Beep below comes from the plugin and not from a missing
    // sound file.
    const std::filesystem::path sound = pathFromText(folder.path()) / "sound" / "swish.wav";
    tavlora::testing::TempFolder elsewhere;
    const std::filesystem::path notALibrary = elsewhere.path() / "tavlora-swish.so";
    // The temporary stream is destroyed at the semicolon, which closes the file, so its text is
    // written out before a player tries to load it.
    std::ofstream(notALibrary) << "not a library";
    const std::vector<std::vector<std::filesystem::path>> pluginsTried{
        {},                                 // no place to look
        {elsewhere.path() / "missing.so"},  // not there
        {notALibrary},                      // there, but it does not load
        {elsewhere.path() / "missing.so", notALibrary}};
    // Each list gets a fresh player, because the first request settles the mode. The last list
    // shows that two failures in a row end in Beep as well.
    for (const auto& plugins : pluginsTried) {
        SwishPlayer player(sound, plugins);
        player.requestSwish();
        QCOMPARE(player.mode(), SwishPlayer::Mode::Beep);
    }
}

void MainWindowTest::newGameShufflesAndStartsTheClock() {
    ProgramFolder folder;
    ScriptedPrompts prompts;
    GameWindow window(folder.path(), prompts);
    window.show();
    label(window, "lblTime")->setText(QStringLiteral("3 sec"));  // as left by an earlier game
    menuItem(window, "mnuNewgame")->trigger();
    QVERIFY(clockOf(window)->isActive());
    QCOMPARE(window.game().gametime(), 0);
    QCOMPARE(label(window, "lblComment")->text(),
             QStringLiteral("Use the arrow keys to move the relevant block into empty space"));
    // New Game leaves the old time on show; the label changes with the next tick.
    QCOMPARE(label(window, "lblTime")->text(), QStringLiteral("3 sec"));
    QVERIFY(!window.boardView()->presenter().gliding());
    expectTilesShowTheBoard(window);
    // The first board of every run.
    const std::vector<board::Cell>& first = tavlora::testing::kFirstBoards[0];
    for (board::TileIndex i = 1; i <= 15; ++i) {
        // The expected board holds the cell of tile i at index i - 1, and positions() turns that
        // cell number into the value that a tile there has in Tag.
        QCOMPARE(window.game().board().tile(i).Tag,
                 window.game().board().positions()[first[static_cast<std::size_t>(i - 1)]]);
    }
    QVERIFY(window.swishPlayer()->requests() > 0);
}

void MainWindowTest::newGameDuringAGameLeavesTheClockRunning() {
    ProgramFolder folder;
    ScriptedPrompts prompts;
    GameWindow window(folder.path(), prompts);
    window.game().newGame();
    // A QTimer that is started again gets a new registration, so an unchanged id later shows that
    // the running clock was left alone.
    const int timer = clockOf(window)->timerId();
    window.game().tick();
    window.game().tick();
    QCOMPARE(window.game().gametime(), 2);
    window.game().newGame();
    QCOMPARE(clockOf(window)->timerId(), timer);  // not restarted
    QCOMPARE(window.game().gametime(), 0);
    QCOMPARE(label(window, "lblTime")->text(), QStringLiteral("2 sec"));
}

void MainWindowTest::clockTicksShowTheTimeText() {
    ProgramFolder folder;
    ScriptedPrompts prompts;
    GameWindow window(folder.path(), prompts);
    window.game().newGame();
    // Ticks are called directly, so a minute passes without waiting: 1 + 60 calls make 61, shown
    // as 1 min 1 sec.
    window.game().tick();
    QCOMPARE(label(window, "lblTime")->text(), QStringLiteral("1 sec"));
    for (int i = 0; i < 60; ++i) {
        window.game().tick();
    }
    QCOMPARE(label(window, "lblTime")->text(), QStringLiteral("1 min 1 sec"));
    // And the real timer, once.
    QTRY_COMPARE_WITH_TIMEOUT(window.game().gametime(), 62, 3000);
    // The 62nd second came from the timer itself, which shows that its timeout leads to the same
    // counting and the same label.
    QCOMPARE(label(window, "lblTime")->text(), QStringLiteral("1 min 2 sec"));
}

void MainWindowTest::clockStopsCountingAtTheLargestCount() {
    ProgramFolder folder;
    ScriptedPrompts prompts;
    GameWindow window(folder.path(), prompts);
    window.game().newGame();
    // One more second would overflow a signed 32-bit count. 2147483647 seconds are 596523 hours
    // (2147482800 seconds) and 847 seconds, which are 14 minutes and 7 seconds.
    game::GameSeam::setGametime(window.game(), std::numeric_limits<std::int32_t>::max());
    window.game().tick();
    QCOMPARE(window.game().gametime(), std::numeric_limits<std::int32_t>::max());
    QCOMPARE(label(window, "lblTime")->text(), QStringLiteral("596523 hrs 14 min 7 sec"));
    // Only the count stands still; the clock itself goes on running.
    QVERIFY(clockOf(window)->isActive());
}

}  // namespace tavlora::qt::testing
