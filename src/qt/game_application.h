#pragma once

#include <QApplication>
#include <functional>
#include <optional>

class QEvent;
class QObject;

namespace tavlora::qt {

// The game's application object: every event meets the game window's key preview first, before
// any filter of the application's. A screen reader's bridge that comes up while the game runs
// filters the keys it forwards to the reader and hands them back once the reader has answered,
// and a click made after a key would otherwise be judged before it.
class GameApplication : public QApplication {
public:
    // What the preview makes of an event: true when it goes no further, false when it goes on,
    // nothing when it is none of the preview's business.
    using KeyPreview = std::function<std::optional<bool>(QObject*, QEvent*)>;

    GameApplication(int& argc, char** argv);

    // The preview for every event from now on (an empty one for none); false, changing nothing,
    // when the running application is not the game's, as in the tests of the windows.
    static bool setKeyPreview(KeyPreview preview);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    KeyPreview preview_;
};

}  // namespace tavlora::qt
