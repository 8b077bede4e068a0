#include "qt/typed_ahead_keys.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>

namespace tavlora::qt {

TypedAheadKeys::TypedAheadKeys(QObject* parent) : QObject(parent) {
    QCoreApplication::instance()->installEventFilter(this);
}

void TypedAheadKeys::dropKeysSentSoFar() {
    // After a round trip to the window system, every key it sent before the dialog showed is in
    // the application's queue: handled now, with the filter dropping them.
    dropping_ = true;
    QGuiApplication::sync();
    QCoreApplication::processEvents();
    dropping_ = false;
}

bool TypedAheadKeys::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease &&
        type != QEvent::ShortcutOverride) {
        return QObject::eventFilter(watched, event);
    }
    if (dropping_) {
        return true;
    }
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (type == QEvent::KeyPress && !key->isAutoRepeat()) {
        pressedSinceShown_.insert(key->key());
    }
    // A repeat of a key held down since before the dialog showed.
    return key->isAutoRepeat() && !pressedSinceShown_.contains(key->key());
}

}  // namespace tavlora::qt
