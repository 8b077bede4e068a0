/*
 * Wraps the platform style to put off loading two toolbar extension icons and to change how the
 * menu bar takes Alt and draws its titles. standardIcon hands out a QIcon around a
 * DeferredIconEngine, which calls back to iconNow when its size or pixels are first asked for.
 * Everything else goes to QProxyStyle unchanged.
 */
#include "qt/lazy_icon_style.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionMenuItem>
#include <optional>

namespace tavlora::qt {

namespace {

// Stands for one of the style's icons and asks the style for it at the first drawing.
class DeferredIconEngine : public QIconEngine {
public:
    // The arrows depend on no widget, only on the application's layout direction.
    DeferredIconEngine(const LazyIconStyle* style, QStyle::StandardPixmap which)
        : style_(const_cast<LazyIconStyle*>(style)), which_(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        real().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return real().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return real().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return real().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return real().availableSizes(mode, state);
    }
    // A copy made before the icon was fetched fetches it for itself later; one made afterwards
    // carries the icon along.
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }
    QString key() const override { return QStringLiteral("tavlora.deferred"); }

private:
    // Fetches the icon once and keeps it. If the style is already gone at that moment, an empty
    // icon is kept instead and nothing is drawn.
    const QIcon& real() {
        if (!icon_) {
            icon_ = style_ != nullptr ? style_->iconNow(which_) : QIcon();
        }
        return *icon_;
    }

    QPointer<LazyIconStyle> style_;  // the application may change its style
    QStyle::StandardPixmap which_;
    std::optional<QIcon> icon_;
};

}  // namespace

QIcon LazyIconStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                  const QWidget* widget) const {
    if (icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton) {
        // The QIcon owns the engine. option and widget are not passed on, as they may be gone by
        // the time the icon is fetched.
        return QIcon(new DeferredIconEngine(this, icon));
    }
    return QProxyStyle::standardIcon(icon, option, widget);
}

int LazyIconStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                             QStyleHintReturn* returnData) const {
    if (hint == SH_MenuBar_AltKeyNavigation) {
        return 1;
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void LazyIconStyle::drawControl(ControlElement element, const QStyleOption* option,
                                QPainter* painter, const QWidget* widget) const {
    // Selected without Sunken is a highlighted title whose menu is closed: it is drawn from a copy
    // with Sunken added, since option is const. A title with both flags is already drawn as open
    // and passes through unchanged.
    if (element == CE_MenuBarItem && (option->state & State_Selected) &&
        !(option->state & State_Sunken)) {
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
            QStyleOptionMenuItem selected(*item);
            selected.state |= State_Sunken;
            QProxyStyle::drawControl(element, &selected, painter, widget);
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

// Names the base class on purpose: this class's own standardIcon would return another deferred
// icon, whose fetching would come back here without end.
QIcon LazyIconStyle::iconNow(StandardPixmap icon) const {
    return QProxyStyle::standardIcon(icon, nullptr, nullptr);
}

}  // namespace tavlora::qt
