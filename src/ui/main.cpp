// Tavlora: the fifteen-tile sliding puzzle.

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <csignal>

#include "ui/application.h"
#include "ui/frm_tavlora.h"
#include "ui/game_files.h"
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
        QMessageBox::critical(nullptr, QStringLiteral("Tavlora"),
                              QStringLiteral("Could not find the folder that holds the game, "
                                             "where its sound and high-score table are."));
        return 1;
    }
    tavlora::ui::DialogPrompts prompts;
    tavlora::ui::frmTavlora window(tavlora::ui::GameFiles::forThisPlayer(*programFolder), prompts);
    window.adjustSize();
    if (const QScreen* screen = window.screen()) {
        QRect place = window.frameGeometry();
        place.moveCenter(screen->availableGeometry().center());
        window.move(place.topLeft());
    }
    window.show();
    return QApplication::exec();
}
