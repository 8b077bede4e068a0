#include "qt/menu_bar_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QWindow>

namespace tavlora::qt {

namespace {

// The direction of a key: the four arrows, else none.
game::Direction directionOfKey(int key) {
    switch (key) {
        case Qt::Key_Left:
            return game::Direction::Left;
        case Qt::Key_Up:
            return game::Direction::Up;
        case Qt::Key_Right:
            return game::Direction::Right;
        case Qt::Key_Down:
            return game::Direction::Down;
        default:
            return game::Direction::None;
    }
}

}  // namespace

MenuBarKeys::MenuBarKeys(QMainWindow& window, GameKey gameKey)
    : QObject(&window), window_(window), gameKey_(std::move(gameKey)) {}

void MenuBarKeys::watch(QMenu& menu) {
    connect(&menu, &QMenu::aboutToHide, this, &MenuBarKeys::leaveWhenNoMenuIsOpen);
}

std::optional<bool> MenuBarKeys::filter(QObject* watched, QEvent* event) {
    if (talkingToMenuBar_) {
        return std::nullopt;
    }
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease &&
        type != QEvent::ShortcutOverride && type != QEvent::MouseButtonPress) {
        return std::nullopt;
    }
    if (!watched->isWidgetType()) {
        // A key as the window system hands it to the game window, before any filter of the
        // application's can hold it back from the window's widgets: judged here, in the order
        // the player pressed it among the clicks.
        if (watched != window_.windowHandle() ||
            (type != QEvent::KeyPress && type != QEvent::KeyRelease)) {
            return std::nullopt;
        }
        QWidget* focus = QApplication::focusWidget();
        watched = focus != nullptr ? focus : &window_;
    }
    // An open menu is a window of its own, and its keys and clicks are its own.
    if (QApplication::activePopupWidget() != nullptr) {
        return false;
    }
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() != &window_) {
        return std::nullopt;
    }
    if (type == QEvent::MouseButtonPress) {
        clickedOn(widget);
        return false;  // the click is played all the same
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if (type == QEvent::ShortcutOverride) {
        // Alt is told apart here, lone or held with another key; the menu bar's own Alt
        // navigation would start on the title under the pointer and lose count of the Alts.
        return key->key() == Qt::Key_Alt;
    }
    return keyEvent(*key);
}

bool MenuBarKeys::keyEvent(const QKeyEvent& key) {
    const bool press = key.type() == QEvent::KeyPress;
    if (key.key() == Qt::Key_Alt) {
        if (press) {
            altAlone_ = altAlone_ || !key.isAutoRepeat();
            if (!selected()) {
                gameKey_(game::Direction::None);  // during a game, as any other key
            }
        } else if (altAlone_) {
            // Let go alone: into the menu bar on File, or out of it, as F10 does.
            altAlone_ = false;
            if (selected()) {
                leave();
            } else {
                select();
            }
        }
        return true;
    }
    if (press) {
        altAlone_ = false;
    }
    if (selected()) {
        // F10 again leaves, as a second Alt does, and so does Escape.
        if (key.key() == Qt::Key_F10 || key.key() == Qt::Key_Escape) {
            if (press && !key.isAutoRepeat()) {
                leave();
            }
            return true;
        }
        return false;  // Left, Right, Up, Down and Return walk the menu bar
    }
    if (!press) {
        return true;
    }
    // Every key is the game's, whatever the pointer rests on: a title under the pointer is only
    // hovered, it does not take the keys.
    gameKey_(directionOfKey(key.key()));
    // F10 selects the menu bar too; during a game the key was played first.
    if (key.key() == Qt::Key_F10 && !key.isAutoRepeat()) {
        select();
    }
    return true;
}

void MenuBarKeys::clickedOn(QWidget* widget) {
    altAlone_ = false;  // Alt held for a click is no lone Alt
    // A click anywhere in the window but on the menu bar leaves the menu bar, and is played.
    if (widget != window_.menuBar() && !window_.menuBar()->isAncestorOf(widget) && selected()) {
        leave();
    }
}

bool MenuBarKeys::selected() {
    // Escape, F10, a second Alt and a click elsewhere leave through leaveMenuBar; the menu bar
    // leaves its keyboard mode by itself when the window loses the focus, and then no title is
    // highlighted.
    if (keyboard_ && window_.menuBar()->activeAction() == nullptr) {
        keyboard_ = false;
    }
    return keyboard_;
}

void MenuBarKeys::select() {
    // The menu bar's own keyboard mode, as a lone Alt starts it: Alt pressed and let go.
    QKeyEvent altDown(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QKeyEvent altUp(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    talkingToMenuBar_ = true;
    QCoreApplication::sendEvent(&window_, &altDown);
    QCoreApplication::sendEvent(&window_, &altUp);
    // The menu bar starts on the title the pointer hovers, if any: File it is, wherever the
    // pointer rests.
    const QList<QAction*> titles = window_.menuBar()->actions();
    for (qsizetype i = 0; i < titles.size() && window_.menuBar()->activeAction() != titles.first();
         ++i) {
        QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
        QCoreApplication::sendEvent(window_.menuBar(), &left);
    }
    talkingToMenuBar_ = false;
    keyboard_ = true;
}

void MenuBarKeys::leave() {
    // Escape to the menu bar itself ends its keyboard mode and unhighlights its title.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    talkingToMenuBar_ = true;
    QCoreApplication::sendEvent(window_.menuBar(), &escape);
    talkingToMenuBar_ = false;
    keyboard_ = false;
}

void MenuBarKeys::leaveWhenNoMenuIsOpen() {
    // A menu that closes, by Escape, a choice or a click elsewhere, takes the menu bar with it:
    // the next arrow is the board's. Left or Right in a menu close it and open the next one.
    QTimer::singleShot(0, this, [this] {
        if (QApplication::activePopupWidget() == nullptr) {
            leave();
        }
    });
}

}  // namespace tavlora::qt
