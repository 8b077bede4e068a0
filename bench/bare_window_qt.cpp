// bare_window: what the Linux game's start is measured against (bench/start-figures). A plain
// Qt window of the game window's client size with a menu bar of File and Help and one label,
// and nothing of the game: no board, no icon, no sound, no table, no screen-reader names.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

#include "game/view/layout.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&New Game"));
    file->addAction(QStringLiteral("E&xit"), &app, &QApplication::quit);
    window.menuBar()->addMenu(QStringLiteral("&Help"))->addAction(QStringLiteral("&Overview"));
    auto* label = new QLabel(QStringLiteral("Time :"));
    namespace layout = tavlora::game::layout;
    label->setFixedSize(layout::pixels(layout::kGameClientWidth),
                        layout::pixels(layout::kGameClientHeight));
    label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    window.setCentralWidget(label);
    window.show();
    return QApplication::exec();
}
