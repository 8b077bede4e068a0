// Tavlora: the fifteen-tile sliding puzzle.

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <csignal>

#include "game/texts.h"
#include "qt/application.h"
#include "qt/game_application.h"
#include "qt/game_files.h"
#include "qt/game_look.h"
#include "qt/game_window.h"
#include "qt/prompts.h"

int main(int argc, char* argv[]) {
    // A closed output pipe or a file-size limit must come back as a failed write, which the
    // game reports, never end it.
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);
#endif
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    tavlora::qt::GameApplication app(argc, argv);
    tavlora::qt::setUpApplication();

    const std::optional<std::filesystem::path> programFolder = tavlora::qt::programFolder();
    if (!programFolder) {
        QMessageBox::critical(nullptr, tavlora::qt::qtText(tavlora::game::texts::kGameTitle),
                              tavlora::qt::qtText(tavlora::game::texts::kNoProgramFolder));
        return 1;
    }
    tavlora::qt::DialogPrompts prompts;
    tavlora::qt::GameWindow window(tavlora::qt::GameFiles::forThisPlayer(*programFolder), prompts);
    window.adjustSize();
    if (const QScreen* screen = window.screen()) {
        QRect place = window.frameGeometry();
        place.moveCenter(screen->availableGeometry().center());
        window.move(place.topLeft());
    }
    window.show();
    return QApplication::exec();
}
