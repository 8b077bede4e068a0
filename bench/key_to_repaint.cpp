// key_to_repaint PROGRAM_FOLDER [PRESSES]: opens the game window, starts a game and measures,
// for each arrow press, the time from posting the key event to the end of the first repaint of
// the window (its update request, which paints and flushes to the screen) that shows the moved
// tile away from its old place. Prints the median and the slowest, in milliseconds.

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "qt/board_view.h"
#include "qt/game_window.h"
#include "qt/prompts.h"

namespace {

// Notes the end of the first repaint of the window that shows the tile away from where it stood.
// Qt may move an opaque widget's pixels without asking it to paint again, so the window's own
// update request is watched, not the tile.
class WatchingApp : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        const QEvent::Type type = event->type();
        const bool handled = QApplication::notify(receiver, event);
        if (type == QEvent::UpdateRequest && receiver == window && tile != nullptr &&
            tile->pos() != from) {
            painted = true;
        }
        return handled;
    }
    QWidget* window = nullptr;
    QLabel* tile = nullptr;
    QPoint from;
    bool painted = false;
};

}  // namespace

int main(int argc, char* argv[]) {
    WatchingApp app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    const int presses = argc > 2 ? std::atoi(argv[2]) : 200;
    tavlora::qt::DialogPrompts prompts;
    tavlora::qt::GameWindow window(folder, prompts);
    window.show();
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 500) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    window.game().newGame();

    WatchingApp& watch = app;
    watch.window = &window;
    std::vector<double> times;
    for (int n = 0; n < presses; ++n) {
        tavlora::board::Board& board = window.game().board();
        const tavlora::board::Cell empty = board.findEmptypos();
        const bool left = empty % 4 != 0;  // the tile right of the gap moves left, else right
        const tavlora::board::Cell source =
            static_cast<tavlora::board::Cell>(empty + (left ? 1 : -1));
        watch.tile = window.boardView()->tileLabel(board.findSquare(source));
        watch.from = watch.tile->pos();
        watch.painted = false;
        QElapsedTimer clock;
        clock.start();
        QCoreApplication::postEvent(
            &window,
            new QKeyEvent(QEvent::KeyPress, left ? Qt::Key_Left : Qt::Key_Right, Qt::NoModifier));
        while (!watch.painted && clock.elapsed() < 1000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
        times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 30) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        if (!window.game().clockRunning()) {
            window.game().newGame();  // solved by chance: play on
        }
    }
    std::sort(times.begin(), times.end());
    std::printf("key_to_repaint_ms median=%.2f slowest=%.2f presses=%d\n", times[times.size() / 2],
                times.back(), presses);
    return 0;
}
