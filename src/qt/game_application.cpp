/*
 * Keeps one replaceable callback in the application object and offers it each event in notify,
 * ahead of Qt's own delivery.
 */
#include "qt/game_application.h"

#include <utility>

namespace tavlora::qt {

GameApplication::GameApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GameApplication::setKeyPreview(KeyPreview preview) {
    auto* application = dynamic_cast<GameApplication*>(QCoreApplication::instance());
    if (application == nullptr) {
        return false;
    }
    application->preview_ = std::move(preview);
    return true;
}

bool GameApplication::notify(QObject* receiver, QEvent* event) {
    if (preview_) {
        // Only true stops the event here; false and nothing both fall through to Qt's delivery,
        // event filters included.
        if (const std::optional<bool> handled = preview_(receiver, event)) {
            if (*handled) {
                return true;
            }
        }
    }
    return QApplication::notify(receiver, event);
}

}  // namespace tavlora::qt
