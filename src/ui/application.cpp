#include "ui/application.h"

#include <QApplication>
#include <QIcon>

namespace tavlora::ui {

void setUpApplication() {
    QApplication::setApplicationName(QStringLiteral("Tavlora"));
    QGuiApplication::setDesktopFileName(QStringLiteral(TAVLORA_APP_ID));
    // The PNG renderings of the icon: PNG needs no image plugin.
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        icon.addFile(QStringLiteral(":/icons/tavlora-%1.png").arg(size), QSize(size, size));
    }
    QApplication::setWindowIcon(icon);
}

}  // namespace tavlora::ui
