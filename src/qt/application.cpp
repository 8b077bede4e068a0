#include "qt/application.h"

#include <QApplication>
#include <QIcon>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <array>

#include "game/texts.h"
#include "qt/game_look.h"
#include "qt/lazy_icon_style.h"

namespace tavlora::qt {

namespace {

constexpr std::array kIconSizes{TAVLORA_ICON_SIZES};

// The window icon's PNG renderings, each read when the window system asks for a picture of the
// icon and let go once it has it: kept decoded, the six would hold 360 kB for the whole game.
// Each is read by Qt's own PNG reader: asked to look for the format, it would load every image
// plugin there is first.
class PngIconEngine : public QIconEngine {
public:
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State /*state*/) override {
        const int side = renderingFor(size);
        QImageReader reader(QStringLiteral(":/icons/tavlora-%1.png").arg(side), "png");
        reader.setAutoDetectImageFormat(false);
        QPixmap picture = QPixmap::fromImage(reader.read());
        if (picture.size() != size && !picture.isNull()) {
            picture = picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        if (mode != QIcon::Normal) {
            const QStyleOption option;
            picture = QApplication::style()->generatedIconPixmap(mode, picture, &option);
        }
        return picture;
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal /*scale*/) override {
        return pixmap(size, mode, state);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal scale = painter->device()->devicePixelRatio();
        painter->drawPixmap(rect, pixmap((QSizeF(rect.size()) * scale).toSize(), mode, state));
    }
    QSize actualSize(const QSize& size, QIcon::Mode /*mode*/, QIcon::State /*state*/) override {
        const int side = std::min({renderingFor(size), size.width(), size.height()});
        return {side, side};
    }
    QList<QSize> availableSizes(QIcon::Mode /*mode*/, QIcon::State /*state*/) override {
        QList<QSize> sizes;
        for (const int side : kIconSizes) {
            sizes.append(QSize(side, side));
        }
        return sizes;
    }
    QIconEngine* clone() const override { return new PngIconEngine; }
    QString key() const override { return QStringLiteral("tavlora.png"); }

private:
    // The smallest rendering that covers the size, else the largest, as Qt picks among an
    // icon's pictures.
    static int renderingFor(const QSize& size) {
        for (const int side : kIconSizes) {
            if (side >= size.width() && side >= size.height()) {
                return side;
            }
        }
        return kIconSizes.back();
    }
};

}  // namespace

void setUpApplication() {
    QApplication::setApplicationName(qtText(game::texts::kGameTitle));
    QApplication::setStyle(new LazyIconStyle);
    QGuiApplication::setDesktopFileName(QStringLiteral(TAVLORA_APP_ID));
    QApplication::setWindowIcon(QIcon(new PngIconEngine));
}

}  // namespace tavlora::qt
