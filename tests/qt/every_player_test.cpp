#include "every_player_test.h"
#include "game_seam.h"

#include <QAccessible>
#include <QInputDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStyle>
#include <QtTest>

#include "qt/board_view.h"
#include "qt/classic_button.h"
#include "qt_test_support.h"

namespace tavlora::qt::testing {

namespace {

// _NET_WM_NAME and WM_NAME of a window, as the X server holds them, in xprop's words.
QString titlesOnTheServer(const QWidget* window) {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(window->winId()),
                 QStringLiteral("_NET_WM_NAME"), QStringLiteral("WM_NAME")});
    xprop.waitForFinished(5000);
    return QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
}

QString expectedTitles(const QString& title) {
    return QStringLiteral("_NET_WM_NAME(UTF8_STRING) = \"%1\"\nWM_NAME(STRING) = \"%1\"")
        .arg(title);
}

// Runs check on the first modal window of type W that comes up, then closes it with close.
template <typename W>
void whenModalShows(std::function<void(W&)> check, std::function<void(W&)> close) {
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, check, close] {
        auto* window = qobject_cast<W*>(QApplication::activeModalWidget());
        if (window == nullptr || !window->isVisible()) {
            return;
        }
        poll->stop();
        poll->deleteLater();
        QTest::qWait(50);  // the window manager's properties are set as it maps
        check(*window);
        close(*window);
    });
    poll->start();
}

// Sends a key to whatever has the keyboard: an open menu, the active modal window or the game.
void key(GameWindow& game, int code) {
    QWidget* to = QApplication::activePopupWidget();
    if (to == nullptr) {
        to = QApplication::activeModalWidget();
    }
    if (to == nullptr) {
        to = game.menuBar()->activeAction() != nullptr ? game.menuBar()
                                                       : static_cast<QWidget*>(&game);
    }
    pressKey(to, code);
    QTest::qWait(1);  // what the key queued (a menu opened on Alt's release) happens
}

QImage grabbed(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QPalette darkPalette() {
    QPalette dark(QColor(30, 30, 30), QColor(20, 20, 20));
    for (const QPalette::ColorRole text :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::BrightText}) {
        dark.setColor(text, Qt::white);
    }
    dark.setColor(QPalette::Button, QColor(45, 45, 60));
    dark.setColor(QPalette::Base, QColor(10, 10, 10));
    dark.setColor(QPalette::Highlight, QColor(200, 0, 200));
    return dark;
}

}  // namespace

void EveryPlayerTest::titlesAreBareAsTheXServerHoldsThem() {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        QSKIP("titles are read from the X server");
    }
    ProgramFolder folder;
    folder.writeTimes({10, 20, 30, 40, 50});
    DialogPrompts prompts;  // the real dialogs
    GameWindow window(folder.path(), prompts);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::qWait(50);
    QCOMPARE(titlesOnTheServer(&window), expectedTitles(QStringLiteral("Tavlora")));

    QStringList seen;
    whenModalShows<QMessageBox>([&](QMessageBox& box) { seen << titlesOnTheServer(&box); },
                                [](QMessageBox& box) { box.accept(); });
    menuItem(window, "mnuOverview")->trigger();
    whenModalShows<QInputDialog>([&](QInputDialog& prompt) { seen << titlesOnTheServer(&prompt); },
                                 [](QInputDialog& prompt) { prompt.accept(); });
    whenHighScoreSettles([&](TableWindow& table) { seen << titlesOnTheServer(&table); });
    game::GameSeam::setGametime(window.game(), 5);
    window.game().showHighScores();
    QCOMPARE(seen, (QStringList{expectedTitles(QStringLiteral("Tavlora")),
                                expectedTitles(QStringLiteral("NAME")),
                                expectedTitles(QStringLiteral("High Scores"))}));
    // A message about the table carries the game's title too.
    std::filesystem::remove(folder.table());
    std::filesystem::create_directory(folder.table());
    whenModalShows<QMessageBox>([&](QMessageBox& box) { seen << titlesOnTheServer(&box); },
                                [](QMessageBox& box) { box.accept(); });
    window.game().showHighScores();  // the message alone: the table cannot be read
    QCOMPARE(seen.size(), 4);
    QCOMPARE(seen[3], expectedTitles(QStringLiteral("Tavlora")));
}

void EveryPlayerTest::aWholeGameByKeyboardAlone() {
    ProgramFolder folder;
    ScriptedPrompts prompts;
    prompts.names << QStringLiteral("keys only");
    GameWindow window(folder.path(), prompts);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Exit is only counted: quitting the application here would end every later modal loop.
    QObject::disconnect(menuItem(window, "mnuExit"), &QAction::triggered, nullptr, nullptr);
    QSignalSpy exits(menuItem(window, "mnuExit"), &QAction::triggered);

    key(window, Qt::Key_F10);  // File selected, not open yet
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    QCOMPARE(window.menuBar()->activeAction(), window.menuBar()->actions().constFirst());
    key(window, Qt::Key_Down);  // File opens, New Game highlighted
    QVERIFY(QApplication::activePopupWidget() != nullptr);
    key(window, Qt::Key_Return);
    QVERIFY(window.game().clockRunning());
    QCOMPARE(window.menuBar()->activeAction(), nullptr);
    game::GameSeam::setGametime(window.game(), 42);
    bool tableShown = false;
    auto* closeTable = new QTimer(&window);
    closeTable->setInterval(5);
    QObject::connect(closeTable, &QTimer::timeout, [&] {
        auto* table = qobject_cast<TableWindow*>(QApplication::activeModalWidget());
        if (table != nullptr && table->waiting()) {
            closeTable->stop();
            tableShown = true;
            pressKey(table, Qt::Key_Return);  // OK is the default button
        }
    });
    closeTable->start();
    for (const int arrow : solvingKeys(1)) {
        key(window, arrow);
    }
    QVERIFY(!window.game().clockRunning());
    QVERIFY(tableShown);
    QCOMPARE(folder.tableBytes().substr(0, 20), std::string("keys only           "));
    QCOMPARE(folder.tableBytes().substr(20, 6), std::string("42 sec"));

    // Alt alone, Right to Help, Return opens it on its one item, Return: the overview.
    key(window, Qt::Key_Alt);
    QVERIFY(window.menuBarSelected());
    key(window, Qt::Key_Right);
    QCOMPARE(window.menuBar()->activeAction(), window.menuBar()->actions().constLast());
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    key(window, Qt::Key_Return);
    QVERIFY(QApplication::activePopupWidget() != nullptr);
    key(window, Qt::Key_Return);
    QCOMPARE(prompts.helpTexts.size(), 1);
    // F10, Down opens File, down to Exit, Return.
    key(window, Qt::Key_F10);
    key(window, Qt::Key_Down);
    key(window, Qt::Key_Down);
    key(window, Qt::Key_Down);
    key(window, Qt::Key_Return);
    QCOMPARE(exits.count(), 1);
}

void EveryPlayerTest::anOpenMenuTakesTheArrowsNotTheBoard() {
    RunningGame game;
    const int swishesBefore = game.swishes();
    key(game.window, Qt::Key_F10);  // during a game: played first, as any other key
    QCOMPARE(game.swishes(), swishesBefore + 1);
    QVERIFY(game.window.menuBarSelected());
    // A selected title takes Left and Right, Down opens its menu.
    key(game.window, Qt::Key_Right);
    key(game.window, Qt::Key_Left);
    key(game.window, Qt::Key_Down);
    QVERIFY(QApplication::activePopupWidget() != nullptr);
    for (const int arrow : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Left, Qt::Key_Right}) {
        key(game.window, arrow);
    }
    QCOMPARE(game.swishes(), swishesBefore + 1);
    game.expectBoardEqualsModel();  // the board did not move
    // One Escape closes the menu and leaves the menu bar: the arrows are the board's again.
    key(game.window, Qt::Key_Escape);
    QTest::qWait(1);  // the menu bar is left once the menu has closed
    QCOMPARE(QApplication::activePopupWidget(), nullptr);
    QCOMPARE(game.window.menuBar()->activeAction(), nullptr);
    QVERIFY(!game.window.menuBarSelected());
    game.arrange({"down", "right"});  // a move from solved: the finish would stop the game
    key(game.window, Qt::Key_Left);
    game.model.moveSquare("left");
    game.expectBoardEqualsModel();
    QVERIFY(game.window.game().clockRunning());
}

void EveryPlayerTest::aTitleUnderThePointerLeavesTheKeysToTheBoard() {
    RunningGame game;
    QMenuBar* bar = game.window.menuBar();
    for (QAction* title : bar->actions()) {
        // The pointer comes to rest on the title (the program test moves the real one).
        const QPoint middle = bar->actionGeometry(title).center();
        QMouseEvent move(QEvent::MouseMove, middle, bar->mapToGlobal(middle), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &move);
        QCOMPARE(bar->activeAction(), title);  // hovered, highlighted
        game.arrange({"down", "right"});
        const int swishesBefore = game.swishes();
        key(game.window, Qt::Key_Left);  // sent to the menu bar, as it has the title
        QCOMPARE(game.swishes(), swishesBefore + 1);
        game.model.moveSquare("left");
        game.expectBoardEqualsModel();
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        QVERIFY(!game.window.menuBarSelected());
    }
}

void EveryPlayerTest::tilesAndTheEmptyCellAreNamedWhereTheyStand() {
    static QStringList nameChanges;
    nameChanges.clear();
    const QAccessible::UpdateHandler before =
        QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
            if (event->type() == QAccessible::NameChanged) {
                if (auto* widget = qobject_cast<QWidget*>(event->object())) {
                    nameChanges << widget->accessibleName();
                }
            }
        });
    const auto restore = qScopeGuard([&] { QAccessible::installUpdateHandler(before); });
    RunningGame game;
    game.arrange({});
    BoardView* view = game.window.boardView();
    // No name is made before a screen reader makes accessibility active (the offscreen and the
    // bare X server runs have none; the AT-SPI case plays a game that starts with one).
    if (!QAccessible::isActive()) {
        QVERIFY(view->accessibleName().isEmpty());
        QVERIFY(view->tileLabel(7)->accessibleName().isEmpty());
        QVERIFY(view->emptyCellLabel()->accessibleDescription().isEmpty());
        QAccessible::setActive(true);  // what the platform's bridge tells when a reader comes
    }
    const auto nameOf = [](QWidget* widget) {
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
    };
    QCOMPARE(nameOf(view), QStringLiteral("Board"));
    QCOMPARE(nameOf(view->tileLabel(7)), QStringLiteral("7, row 2, column 3"));
    QCOMPARE(nameOf(view->tileLabel(15)), QStringLiteral("15, row 4, column 3"));
    QCOMPARE(nameOf(view->emptyCellLabel()), QStringLiteral("Empty, row 4, column 4"));
    QCOMPARE(QAccessible::queryAccessibleInterface(view)->text(QAccessible::Description),
             QStringLiteral("Row 1: 1, 2, 3, 4. Row 2: 5, 6, 7, 8. Row 3: 9, 10, 11, 12. "
                            "Row 4: 13, 14, 15, empty."));
    QVERIFY(!QAccessible::queryAccessibleInterface(view->emptyCellLabel())
                 ->text(QAccessible::Description)
                 .isEmpty());

    nameChanges.clear();
    pressKey(&game.window, Qt::Key_Right);  // 15 slides right into the corner
    QCOMPARE(nameOf(view->tileLabel(15)), QStringLiteral("15, row 4, column 4"));
    QCOMPARE(nameOf(view->emptyCellLabel()), QStringLiteral("Empty, row 4, column 3"));
    // Qt sends the events only while a screen reader listens (the AT-SPI test sees them there).
    if (QAccessible::isActive()) {
        QVERIFY2(nameChanges.contains(QStringLiteral("15, row 4, column 4")),
                 qPrintable(nameChanges.join(QLatin1Char('|'))));
        QVERIFY(nameChanges.contains(QStringLiteral("Empty, row 4, column 3")));
        QCOMPARE(nameChanges.size(), 2);  // only what changed is announced
    }
    QVERIFY(QAccessible::queryAccessibleInterface(view)
                ->text(QAccessible::Description)
                .endsWith(QStringLiteral("Row 4: 13, 14, empty, 15.")));

    // After a shuffle every tile is named where it stands, and the pixels are those of before.
    game.window.game().newGame();
    for (board::TileIndex i = 1; i <= board::kTileCount; ++i) {
        const board::Cell cell = game.window.game().board().cellOf(i);
        QCOMPARE(nameOf(view->tileLabel(i)), QStringLiteral("%1, row %2, column %3")
                                                 .arg(i)
                                                 .arg((cell - 1) / 4 + 1)
                                                 .arg((cell - 1) % 4 + 1));
    }
}

void EveryPlayerTest::tableBoxesAreNamedAndReadOnly() {
    ProgramFolder folder;
    ScriptedPrompts prompts;
    GameWindow window(folder.path(), prompts);
    whenHighScoreSettles([](TableWindow& table) {
        for (int row = 1; row <= 5; ++row) {
            for (QLineEdit* box : {nameBox(table, row), timeBox(table, row)}) {
                QAccessibleInterface* seen = QAccessible::queryAccessibleInterface(box);
                QVERIFY(seen->state().readOnly);
                QVERIFY(!seen->state().editable);
                QCOMPARE(seen->text(QAccessible::Value), box->text());
            }
            QCOMPARE(
                QAccessible::queryAccessibleInterface(nameBox(table, row))->text(QAccessible::Name),
                QStringLiteral("Place %1 name").arg(row));
            QCOMPARE(
                QAccessible::queryAccessibleInterface(timeBox(table, row))->text(QAccessible::Name),
                QStringLiteral("Place %1 time").arg(row));
        }
    });
    menuItem(window, "mnuHighScores")->trigger();
}

void EveryPlayerTest::aDarkDesktopPaletteChangesNoPixel() {
    ProgramFolder folder;
    ScriptedPrompts prompts;
    const auto grabBoth = [&](QImage& game, QImage& table) {
        GameWindow window(folder.path(), prompts);
        window.move(300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        game = grabbed(window);
        whenHighScoreSettles([&](TableWindow& t) {
            nameBox(t, 1)->clearFocus();  // the focus frame is the style's
            okButton(t)->setFocus();
            QTest::qWait(20);
            table = grabbed(t);
        });
        window.game().showHighScores();
    };
    QImage lightGame, lightTable, darkGame, darkTable;
    const QPalette desktop = QApplication::palette();
    grabBoth(lightGame, lightTable);
    QApplication::setPalette(darkPalette());
    grabBoth(darkGame, darkTable);
    QApplication::setPalette(desktop);
    QCOMPARE(darkGame.size(), lightGame.size());
    QCOMPARE(lightTable.size(), QSize(270, 114) * lightGame.devicePixelRatio());
    QVERIFY2(darkGame == lightGame, "the game window changed under a dark palette");
    QVERIFY2(darkTable == lightTable, "the table window changed under a dark palette");
    // The OK button's face is the layout's light grey, flat, and its text black.
    const qreal scale = lightTable.devicePixelRatio();
    const QPoint face = QPoint(qRound(115 * scale), qRound(96 * scale));
    QCOMPARE(QColor(lightTable.pixel(face)).name(), QColor(192, 192, 192).name());
    QCOMPARE(lightTable.pixel(QPoint(qRound(160 * scale), qRound(108 * scale))),
             qRgb(192, 192, 192));
    if (qEnvironmentVariableIsSet("TAVLORA_SHOTS")) {  // for the eye: light and dark
        const QString to = qEnvironmentVariable("TAVLORA_SHOTS");
        lightGame.save(to + QStringLiteral("/game-light.png"));
        darkGame.save(to + QStringLiteral("/game-dark.png"));
        lightTable.save(to + QStringLiteral("/table-light.png"));
        darkTable.save(to + QStringLiteral("/table-dark.png"));
    }
}

void EveryPlayerTest::gridLinesShareOneDeviceWidth() {
    ProgramFolder folder;
    ScriptedPrompts prompts;
    GameWindow window(folder.path(), prompts);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage board = grabbed(*window.boardView());
    const qreal scale = board.devicePixelRatio();
    // Across each inner line, through the ground of a cell row (or column) that has no tile
    // over it there: the empty cell's, row 4 and column 4.
    const int emptyTop = qRound(123 * scale), emptyLeft = qRound(125 * scale);
    const auto dark = [&](int x, int y) { return qGray(board.pixel(x, y)) < 64; };
    QList<int> widths;
    // The vertical lines right of the empty cell's column and left of it.
    const int y = emptyTop + qRound(18 * scale);
    for (const int designed : {123, 162}) {
        int width = 0;
        for (int x = qRound((designed - 1) * scale); x < qRound((designed + 2) * scale); ++x) {
            width += x < board.width() && dark(x, y) ? 1 : 0;
        }
        widths << width;
    }
    // The horizontal lines above and below the empty cell.
    const int x = emptyLeft + qRound(18 * scale);
    for (const int designed : {121, 161}) {
        int width = 0;
        for (int yy = qRound((designed - 1) * scale); yy < qRound((designed + 2) * scale); ++yy) {
            width += dark(x, yy) ? 1 : 0;
        }
        widths << width;
    }
    const int expected = std::max(1, qRound(scale));
    QCOMPARE(widths, (QList<int>{expected, expected, expected, expected}));
}

void EveryPlayerTest::theBoardAtTwiceTheDensityIsTheLayoutScaled() {
    ProgramFolder folder;
    ScriptedPrompts prompts;
    GameWindow window(folder.path(), prompts);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage board = grabbed(*window.boardView());
    if (board.devicePixelRatio() != 2) {
        QSKIP("runs at QT_SCALE_FACTOR=2");
    }
    // Each designed pixel of the ground, the lines and the tiles' empty margins is a 2x2 block
    // of its colour; the text is the toolkit's, drawn at the higher density.
    QCOMPARE(board.size(), QSize(326, 426));
    window.setGeometry(window.geometry());
    const QImage once = [&] {
        QImage shot(163, 213, QImage::Format_RGB32);
        for (int y = 0; y < 213; ++y) {
            for (int x = 0; x < 163; ++x) {
                shot.setPixel(x, y, board.pixel(2 * x, 2 * y));
            }
        }
        return shot;
    }();
    for (int y = 0; y < 165; ++y) {
        for (int x = 0; x < 163; ++x) {
            const QRgb colour = once.pixel(x, y);
            const bool fixedColour = colour == qRgb(128, 128, 255) || colour == qRgb(0, 0, 0) ||
                                     colour == qRgb(255, 255, 255);
            if (!fixedColour) {
                continue;  // antialiased text
            }
            for (const QPoint d : {QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)}) {
                const QRgb other = board.pixel(2 * x + d.x(), 2 * y + d.y());
                if (other != colour && qGray(colour) != 0 && qGray(other) > 16 &&
                    qGray(colour) < 250) {
                    QFAIL(qPrintable(
                        QStringLiteral("pixel %1,%2 is not one colour at 2x").arg(x).arg(y)));
                }
            }
        }
    }
    if (qEnvironmentVariableIsSet("TAVLORA_SHOTS")) {
        board.save(qEnvironmentVariable("TAVLORA_SHOTS") + QStringLiteral("/board-2x.png"));
    }
}

void EveryPlayerTest::maximisingLeavesTheWindowAsDesigned() {
    // As Qt's own title bar asks on Wayland, whose maximise button is drawn whatever the window.
    ProgramFolder folder;
    ScriptedPrompts prompts;
    GameWindow window(folder.path(), prompts);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QSize designed = window.size();
    window.setWindowState(Qt::WindowMaximized);
    QTRY_COMPARE(window.windowState(), Qt::WindowNoState);
    QTest::qWait(50);
    QCOMPARE(window.size(), designed);
    QCOMPARE(window.windowState(), Qt::WindowNoState);
}

}  // namespace tavlora::qt::testing
