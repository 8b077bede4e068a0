#include "qt/application.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>

#include "game/texts.h"
#include "qt/game_look.h"
#include "qt/lazy_icon_style.h"

namespace tavlora::qt {

void setUpApplication() {
    QApplication::setApplicationName(qtText(game::texts::kGameTitle));
    QApplication::setStyle(new LazyIconStyle);
    QGuiApplication::setDesktopFileName(QStringLiteral(TAVLORA_APP_ID));
    // The PNG renderings of the icon, read by Qt's own PNG reader: asked to look for the
    // format, it would load every image plugin there is first.
    QIcon icon;
    for (const int size : {TAVLORA_ICON_SIZES}) {
        QImageReader reader(QStringLiteral(":/icons/tavlora-%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    QApplication::setWindowIcon(icon);
}

}  // namespace tavlora::qt
