// Tavlora: the fifteen-tile sliding puzzle.

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <csignal>

#include "game/texts.h"
#include "ui/application.h"
#include "ui/game_files.h"
#include "ui/game_look.h"
#include "ui/game_window.h"
#include "ui/prompts.h"

int main(int argc, char* argv[]) {
    // A closed output pipe or a file-size limit must come back as a failed write, which the
    // game reports, never end it.
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);
#endif
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    QApplication app(argc, argv);
    tavlora::ui::setUpApplication();

    const std::optional<std::filesystem::path> programFolder = tavlora::ui::runningProgramFolder();
    if (!programFolder) {
        QMessageBox::critical(nullptr, tavlora::ui::qtText(tavlora::game::texts::kGameTitle),
                              tavlora::ui::qtText(tavlora::game::texts::kNoProgramFolder));
        return 1;
    }
    tavlora::ui::DialogPrompts prompts;
    tavlora::ui::GameWindow window(tavlora::ui::GameFiles::forThisPlayer(*programFolder), prompts);
    window.adjustSize();
    if (const QScreen* screen = window.screen()) {
        QRect place = window.frameGeometry();
        place.moveCenter(screen->availableGeometry().center());
        window.move(place.topLeft());
    }
    window.show();
    return QApplication::exec();
}
