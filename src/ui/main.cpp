// Tavlora: the fifteen-tile sliding puzzle.

#include <QApplication>
#include <QScreen>

#include "ui/frm_tavlora.h"
#include "ui/prompts.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavlora"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tavlora"));

    tavlora::ui::DialogPrompts prompts;
    // Both data folders, sound/ and highscores/, are found beside the program.
    tavlora::ui::frmTavlora window(QCoreApplication::applicationDirPath(), prompts);
    window.adjustSize();
    if (const QScreen* screen = window.screen()) {
        QRect place = window.frameGeometry();
        place.moveCenter(screen->availableGeometry().center());
        window.move(place.topLeft());
    }
    window.show();
    return QApplication::exec();
}
