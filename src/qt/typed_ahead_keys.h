#pragma once

#include <QHash>
#include <QObject>
#include <QSet>

class QEvent;

namespace tavlora::qt {

// Keeps keys that a player pressed before a dialog was on show out of it: a held arrow or a quick
// player's next keys after the move that opened it. Those already on their way when the dialog
// has shown are dropped, and so are the repeats of a key held since before then; a key pressed
// once the dialog shows is its own.
class TypedAheadKeys : public QObject {
public:
    // Installed on the application for the dialog's life.
    explicit TypedAheadKeys(QObject* parent);
    // Once the dialog is shown: the keys the window system sent before it are dropped.
    void dropKeysSentSoFar();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool dropping_ = false;
    QSet<quint32> pressedSinceShown_;      // native key codes
    QHash<quint32, quint64> lastRelease_;  // a key's last release, when it came
};

}  // namespace tavlora::qt
