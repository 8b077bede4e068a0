#include "layout_test.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QtTest>
#include <cstdlib>

#include "qt/board_view.h"
#include "qt_test_support.h"

namespace tavlora::qt::testing {

namespace {

const QRgb kBlue = qRgb(128, 128, 255);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);

// The ten grid lines in pixels, both ends included, as designed in twips / 15.
bool onGridLine(int x, int y) {
    struct Line {
        int x1, y1, x2, y2;
    };
    const Line lines[] = {{0, 1, 0, 162},     {162, 161, 0, 161}, {162, 1, 162, 161},
                          {0, 1, 162, 1},     {123, 1, 123, 161}, {82, 1, 82, 162},
                          {40, 1, 40, 161},   {162, 41, 0, 41},   {162, 81, 0, 81},
                          {161, 121, -1, 121}};
    for (const Line& l : lines) {
        if (x >= std::min(l.x1, l.x2) && x <= std::max(l.x1, l.x2) && y >= std::min(l.y1, l.y2) &&
            y <= std::max(l.y1, l.y2)) {
            return true;
        }
    }
    return false;
}

using TileRects = std::array<QRect, 16>;  // element 0 unused

// Every pixel of the board part of the client area (above the time row): tiles white with black
// text in their middle rows, the lines black, the ground and the empty cell blue.
void checkBoardPixels(const QImage& image, const TileRects& tiles) {
    for (int y = 0; y < 165; ++y) {
        for (int x = 0; x < 163; ++x) {
            const QRgb pixel = image.pixel(x, y);
            int tile = 0;
            for (int i = 1; i <= 15; ++i) {
                if (tiles[static_cast<std::size_t>(i)].contains(x, y)) {
                    tile = i;
                }
            }
            if (tile != 0) {
                const int row = y - tiles[static_cast<std::size_t>(tile)].top();
                if (row < 3 || row > 31) {
                    QVERIFY2(pixel == kWhite, qPrintable(QStringLiteral("tile %1 at %2,%3 is %4")
                                                             .arg(tile)
                                                             .arg(x)
                                                             .arg(y)
                                                             .arg(pixel, 0, 16)));
                } else {
                    QVERIFY2(qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel),
                             "tile text is black on white");
                }
            } else if (onGridLine(x, y)) {
                QVERIFY2(pixel == kBlack,
                         qPrintable(QStringLiteral("line at %1,%2").arg(x).arg(y)));
            } else {
                QVERIFY2(
                    pixel == kBlue,
                    qPrintable(
                        QStringLiteral("ground at %1,%2 is %3").arg(x).arg(y).arg(pixel, 0, 16)));
            }
        }
    }
}

// Each tile shows its number: dark pixels, and for 1 to 9 none in the leading blank.
void checkTileNumbers(const QImage& image, const TileRects& tiles) {
    for (int i = 1; i <= 15; ++i) {
        const QRect r = tiles[static_cast<std::size_t>(i)];
        int dark = 0;
        int darkInBlank = 0;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                if (qGray(image.pixel(x, y)) < 128) {
                    ++dark;
                    darkInBlank += x - r.left() < 8 ? 1 : 0;
                }
            }
        }
        QVERIFY2(dark > 20, qPrintable(QStringLiteral("tile %1 shows its number").arg(i)));
        if (i < 10) {
            QCOMPARE(darkInBlank, 0);
        }
    }
}

// The time row and the status line sit on the ground colour, the gap between them too.
void checkTextGround(const QImage& image) {
    for (int x = 0; x < 163; ++x) {
        for (const int y : {178, 183, 212}) {
            if (y != 212 || x < 1 || x > 160) {
                QCOMPARE(image.pixel(x, y), kBlue);
            }
        }
    }
}

// Checks every pixel of the board part of the client area, the tiles' numbers and the ground
// under the texts, stopping at the first that fails.
void checkBoard(GameWindow& window) {
    const QImage image = window.boardView()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(image.size(), QSize(163, 213));
    TileRects tiles;
    for (board::TileIndex i = 1; i <= 15; ++i) {
        const board::CellPlace place =
            board::splitCoordinateText(window.game().board().tile(i).Tag);
        tiles[static_cast<std::size_t>(i)] = QRect(place.left / 15, place.top / 15, 37, 37);
    }
    checkBoardPixels(image, tiles);
    if (QTest::currentTestFailed()) {
        return;
    }
    checkTileNumbers(image, tiles);
    if (QTest::currentTestFailed()) {
        return;
    }
    checkTextGround(image);
}

// The box around the dark pixels of a region of an image: the ink of a text, drawn black on a
// light ground (the light blue is lighter than 100 grey).
QRect inkIn(const QImage& image, const QRect& region) {
    QRect ink;
    for (int y = region.top(); y <= region.bottom(); ++y) {
        for (int x = region.left(); x <= region.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 100) {
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    return ink;
}

// The size of the ink of a text as a font draws it, black on light blue.
QSize inkOf(const QString& text, const QFont& font) {
    QImage image(200, 60, QImage::Format_RGB32);
    image.fill(kBlue);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(10, 40), text);
    painter.end();
    return inkIn(image, image.rect()).size();
}

}  // namespace

void LayoutTest::boardPixelsMatchTheDesign() {
    ProgramFolder folder;
    ScriptedPrompts prompts;
    GameWindow window(folder.path(), prompts);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    checkBoard(window);
    window.game().newGame();
    checkBoard(window);
    QCOMPARE(label(window, "Label1")->geometry(), QRect(1, 165, 34, 13));
    QCOMPARE(label(window, "lblTime")->geometry(), QRect(36, 165, 125, 13));
    QCOMPARE(label(window, "lblComment")->geometry(), QRect(1, 184, 160, 34));
}

void LayoutTest::highScoreWindowMatchesTheDesign() {
    ProgramFolder folder;
    ScriptedPrompts prompts;
    GameWindow window(folder.path(), prompts);
    window.move(300, 200);  // room on every side
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPoint gameClient = window.centralWidget()->mapToGlobal(QPoint(0, 0));
    whenHighScoreSettles([gameClient](TableWindow& table) {
        QCOMPARE(table.size(), QSize(270, 114));
        QCOMPARE(table.mapToGlobal(QPoint(0, 0)), gameClient + QPoint(-68, 13));
        QCOMPARE(table.minimumSize(), table.maximumSize());
        QVERIFY(!(table.windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(!(table.windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(table.windowFlags() & Qt::WindowCloseButtonHint);
        const int labelTops[] = {0, 2, 21, 39, 57, 74};
        const int boxTops[] = {0, 0, 18, 36, 54, 72};
        for (int row = 1; row <= 5; ++row) {
            QCOMPARE(rowLabel(table, row)->geometry(), QRect(0, labelTops[row], 13, 15));
            QCOMPARE(nameBox(table, row)->geometry(), QRect(11, boxTops[row], 128, 17));
            QCOMPARE(timeBox(table, row)->geometry(), QRect(140, boxTops[row], 129, 17));
        }
        QCOMPARE(okButton(table)->geometry(), QRect(112, 93, 53, 19));
        const QImage image = table.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(image.size(), QSize(270, 114));
        for (const QPoint ground :
             {QPoint(2, 100), QPoint(100, 91), QPoint(200, 105), QPoint(269, 113), QPoint(5, 17)}) {
            QCOMPARE(image.pixel(ground), kBlue);
        }
        // Inside the boxes, past the end of the text: the boxes' light blue.
        for (int row = 1; row <= 5; ++row) {
            QCOMPARE(image.pixel(130, boxTops[row] + 8), kBlue);
            QCOMPARE(image.pixel(260, boxTops[row] + 8), kBlue);
        }
        // The row numbers are drawn left of the boxes.
        int dark = 0;
        for (int y = 2; y < 15; ++y) {
            for (int x = 0; x < 11; ++x) {
                dark += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
            }
        }
        QVERIFY(dark > 3);
    });
    window.game().showHighScores();
}

void LayoutTest::highScoreWindowWritesInTheApplicationsFont() {
    // A font no part of the game sets, made the application's for this test: every text of the
    // table window is drawn in it, as the desktop's dialog font would be.
    QFont unusual(QStringLiteral("DejaVu Serif"));
    unusual.setPixelSize(8);
    const struct ApplicationFont {
        explicit ApplicationFont(const QFont& font) { QApplication::setFont(font); }
        ~ApplicationFont() { QApplication::setFont(desktops); }
        const QFont desktops = QApplication::font();
    } applicationFont(unusual);
    ProgramFolder folder;
    folder.writeTimes({61, 62, 63, 64, 65});
    ScriptedPrompts prompts;
    GameWindow window(folder.path(), prompts);
    window.move(300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    whenHighScoreSettles([unusual](TableWindow& table) {
        const QImage image = table.grab().toImage().convertToFormat(QImage::Format_RGB32);
        struct Text {
            QString what;
            QString text;
            QRect region;  // inside the control's edges, where only its text is dark
        };
        const Text texts[] = {
            {QStringLiteral("the row label"), QStringLiteral("1."),
             rowLabel(table, 1)->geometry().intersected(QRect(0, 0, 11, 114))},
            {QStringLiteral("the name box"), QStringLiteral("holder 1"),
             nameBox(table, 1)->geometry().adjusted(3, 3, -3, -3)},
            {QStringLiteral("the time box"), QStringLiteral("1 min 1 sec"),
             timeBox(table, 1)->geometry().adjusted(3, 3, -3, -3)},
            {QStringLiteral("the OK button"), QStringLiteral("OK"),
             okButton(table)->geometry().adjusted(5, 5, -6, -6)},
        };
        QStringList mismatches;
        for (const Text& t : texts) {
            const QSize drawn = inkIn(image, t.region).size();
            const QSize expected = inkOf(t.text, unusual);
            if (std::abs(drawn.width() - expected.width()) > 1 ||
                std::abs(drawn.height() - expected.height()) > 1) {
                mismatches << QStringLiteral(
                                  "%1: \"%2\" drawn %3x%4, in the application's font "
                                  "%5x%6")
                                  .arg(t.what, t.text)
                                  .arg(drawn.width())
                                  .arg(drawn.height())
                                  .arg(expected.width())
                                  .arg(expected.height());
            }
        }
        QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join(QStringLiteral("; "))));
    });
    window.game().showHighScores();
}

}  // namespace tavlora::qt::testing
