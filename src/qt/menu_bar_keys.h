#pragma once

#include <QObject>
#include <functional>
#include <optional>

#include "game/direction.h"

class QEvent;
class QKeyEvent;
class QMainWindow;
class QMenu;
class QWidget;

namespace tavlora::qt {

// The game window's keys and its menu bar, as Windows has them: every key is the game's,
// whatever the pointer rests on, until F10 or a lone Alt selects the File title (no menu open
// yet); then Left, Right, Up, Down and Return walk the menu bar, and Escape, F10, a second Alt
// or a click elsewhere in the window leave it. A menu that closes takes the menu bar with it.
class MenuBarKeys : public QObject {
    Q_OBJECT
public:
    using GameKey = std::function<void(game::Direction)>;

    // gameKey plays a key of the game's (Direction::None for any key but an arrow).
    MenuBarKeys(QMainWindow& window, GameKey gameKey);

    // A menu of the window's menu bar: its closing leaves the menu bar.
    void watch(QMenu& menu);
    // The window's key preview: what to do with an event for one of the window's widgets. True
    // when it goes no further, false when it goes on to its widget; nothing when it is none of
    // the menu bar's business.
    [[nodiscard]] std::optional<bool> filter(QObject* watched, QEvent* event);
    // The window became active or lost it: an Alt let go in another window selects nothing.
    void activationChanged() { altAlone_ = false; }

    // True while F10 or a lone Alt has put the menu bar in the keyboard's hands: a title is
    // highlighted, no menu is open yet, and the arrows, Return and Escape are the menu bar's.
    [[nodiscard]] bool selected();

private:
    // A key for the window while no menu is open. True when it goes no further.
    bool keyEvent(const QKeyEvent& key);
    // A mouse button pressed on widget, one of the window's.
    void clickedOn(QWidget* widget);
    // F10 and a lone Alt: the File title highlighted, no menu open yet.
    void select();
    // Out of the menu bar altogether: no title highlighted, every key the game's again.
    void leave();
    // Once a menu has closed, unless another opened in its place (Left or Right in a menu).
    void leaveWhenNoMenuIsOpen();

    QMainWindow& window_;
    GameKey gameKey_;
    bool altAlone_ = false;          // Alt is down and no other key or click came since
    bool keyboard_ = false;          // F10 or a lone Alt handed the menu bar the keys
    bool talkingToMenuBar_ = false;  // the key events sent to the menu bar itself
};

}  // namespace tavlora::qt
