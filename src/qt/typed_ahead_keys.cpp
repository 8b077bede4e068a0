#include "qt/typed_ahead_keys.h"

#include <xcb/xcb.h>

#include <qguiapplication_platform.h>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <cstdlib>

namespace tavlora::qt {

namespace {

// A round trip to the X server: once it has answered, every event it sent before is in the
// application's reach. Elsewhere (Wayland) nothing is asked.
void roundTripToTheWindowSystem() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection != nullptr) {
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
}

}  // namespace

TypedAheadKeys::TypedAheadKeys(QObject* parent) : QObject(parent) {
    QCoreApplication::instance()->installEventFilter(this);
}

void TypedAheadKeys::dropKeysSentSoFar() {
    // The keys the window system sent before the dialog showed are handled now, with the filter
    // dropping them. No timer runs meanwhile: nothing but the window system's events has its
    // turn before the dialog's own.
    dropping_ = true;
    roundTripToTheWindowSystem();
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::X11ExcludeTimers);
    dropping_ = false;
}

bool TypedAheadKeys::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease &&
        type != QEvent::ShortcutOverride) {
        return QObject::eventFilter(watched, event);
    }
    const auto* key = static_cast<const QKeyEvent*>(event);
    const quint32 code =
        key->nativeScanCode() != 0 ? key->nativeScanCode() : static_cast<quint32>(key->key());
    if (type == QEvent::KeyRelease) {
        lastRelease_.insert(code, key->timestamp());
    }
    if (dropping_) {
        return true;
    }
    // The X server repeats a held key as a release and a press of the same moment. Qt marks the
    // press a repeat only when it finds it already queued behind the release, which a busy
    // machine may not have read yet; the moment tells it wherever it is.
    const auto released = lastRelease_.constFind(code);
    const bool repeat =
        key->isAutoRepeat() || (type != QEvent::KeyRelease && released != lastRelease_.cend() &&
                                *released == key->timestamp());
    if (type == QEvent::KeyPress && !repeat) {
        pressedSinceShown_.insert(code);
    }
    // A repeat of a key held down since before the dialog showed.
    return repeat && !pressedSinceShown_.contains(code);
}

}  // namespace tavlora::qt
