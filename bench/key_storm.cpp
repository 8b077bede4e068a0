// key_storm PROGRAM_FOLDER: a running game gets five storms of 10,000 queued key events (arrows
// and other keys); prints the time each storm takes and the resident memory after each, so
// that a growing memory shows.

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QRandomGenerator>
#include <cstdio>
#include <string>

#include "resident_memory.h"

#include "qt/game_window.h"
#include "qt/prompts.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    tavlora::qt::DialogPrompts prompts;
    tavlora::qt::GameWindow window(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString("."),
                                   prompts);
    window.show();
    QCoreApplication::processEvents();
    window.game().newGame();
    const int keys[] = {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down, Qt::Key_Space};
    QRandomGenerator random(7);
    std::printf("before: rss_kb=%ld\n", residentKilobytes());
    for (int storm = 1; storm <= 5; ++storm) {
        if (!window.game().clockRunning()) {
            window.game().newGame();
        }
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < 10000; ++i) {
            QCoreApplication::postEvent(
                &window, new QKeyEvent(QEvent::KeyPress, keys[random.bounded(5)], Qt::NoModifier));
        }
        QCoreApplication::processEvents();
        std::printf("storm %d: %.1f ms, rss_kb=%ld\n", storm,
                    static_cast<double>(clock.nsecsElapsed()) / 1e6, residentKilobytes());
    }
    return 0;
}
