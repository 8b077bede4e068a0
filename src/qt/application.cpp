#include "qt/application.h"

#include <QApplication>
#include <QIcon>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <algorithm>
#include <array>
#include <map>
#include <memory>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "game/texts.h"
#include "qt/game_look.h"
#include "qt/lazy_icon_style.h"

namespace tavlora::qt {

namespace {

constexpr std::array kIconSizes{TAVLORA_ICON_SIZES};

// The window icon's PNG renderings, each read when the window system asks for a picture of the
// icon and let go once the event loop turns again (a window asks for every size twice as it is
// shown): kept decoded, the six would hold 360 kB for the whole game. Each is read by Qt's own
// PNG reader: asked to look for the format, it would load every image plugin there is first.
class PngIconEngine : public QIconEngine {
public:
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State /*state*/) override {
        QPixmap picture = rendering(renderingFor(size));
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
    using Decoded = std::map<int, QPixmap>;

    QPixmap rendering(int side) {
        if (decoded_->empty()) {
            QTimer::singleShot(0, qApp, [kept = std::weak_ptr<Decoded>(decoded_)] {
                if (const std::shared_ptr<Decoded> decoded = kept.lock()) {
                    decoded->clear();
#ifdef __GLIBC__
                    malloc_trim(0);  // the freed pictures' pages back to the system
#endif
                }
            });
        }
        QPixmap& picture = (*decoded_)[side];
        if (picture.isNull()) {
            QImageReader reader(QStringLiteral(":/icons/tavlora-%1.png").arg(side), "png");
            reader.setAutoDetectImageFormat(false);
            picture = QPixmap::fromImage(reader.read());
        }
        return picture;
    }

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

    std::shared_ptr<Decoded> decoded_ = std::make_shared<Decoded>();
};

}  // namespace

void setUpApplication() {
    QApplication::setApplicationName(qtText(game::texts::kGameTitle));
    QApplication::setStyle(new LazyIconStyle);
    QGuiApplication::setDesktopFileName(QStringLiteral(TAVLORA_APP_ID));
    QApplication::setWindowIcon(QIcon(new PngIconEngine));
}

}  // namespace tavlora::qt
