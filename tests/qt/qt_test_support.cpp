/*
 * Stands in for the player and the installed program: scripted answers replace the dialogs, a
 * temporary folder holds the table, and widgets are looked up by object name. A modal window
 * blocks the call that opens it, so the two polls act from timers that its event loop keeps
 * running. A test therefore arms its poll first and then presses the key or triggers the menu
 * item.
 */
#include "qt_test_support.h"

#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

#include "board/board.h"
#include "scores/high_score_record.h"
#include "solving_moves.h"
#include "timetext/time_text.h"

namespace tavlora::qt::testing {

QString ScriptedPrompts::askName(QWidget* parent) {
    ++namePrompts;
    parents.push_back(parent);
    // Runs before the answer is taken, so a test can change the table on disk while the name is
    // still being typed.
    if (whileAsking) {
        whileAsking();
    }
    return names.isEmpty() ? QString() : names.takeFirst();
}

void ScriptedPrompts::showHelp(QWidget* parent, const QString& text) {
    parents.push_back(parent);
    helpTexts << text;
}

void ScriptedPrompts::showProblem(QWidget* parent, const QString& text) {
    parents.push_back(parent);
    problems << text;
}

bool ScriptedPrompts::askRetry(QWidget* parent, const QString& text) {
    parents.push_back(parent);
    retryTexts << text;
    // The text is stored first, so the callback can tell from the size of retryTexts which
    // question is being asked.
    if (whileAskingRetry) {
        whileAskingRetry();
    }
    // The emptiness check must come first, because takeFirst needs a non-empty list.
    return !retries.isEmpty() && retries.takeFirst();
}

ProgramFolder::ProgramFolder() {
    const std::filesystem::path source = TAVLORA_SOURCE_DIR;
    std::filesystem::create_directories(folder_.path() / "sound");
    std::filesystem::copy_file(source / "sound" / "swish.wav",
                               folder_.path() / "sound" / "swish.wav");
    writeTable(tavlora::testing::readBytes(source / "highscores" / "highscores.dat"));
}

std::filesystem::path ProgramFolder::table() const {
    return folder_.path() / "highscores" / "highscores.dat";
}

std::string ProgramFolder::tableBytes() const {
    return tavlora::testing::readBytes(table());
}

void ProgramFolder::writeTable(const std::string& bytes) const {
    tavlora::testing::writeBytes(table(), bytes);
}

void ProgramFolder::writeTimes(const std::array<int, 5>& seconds) const {
    std::string bytes;
    for (std::size_t i = 0; i < seconds.size(); ++i) {
        const scores::HighScoreRecord record("holder " + std::to_string(i + 1),
                                             timetext::formatSecondsIntoTime(seconds[i]));
        // A record is 45 bytes and 45 blanks follow it, so entry n starts at byte (n - 1) * 90:
        // entry 3 at 180. The whole table is 450 bytes.
        bytes += record.bytes() + std::string(45, ' ');
    }
    writeTable(bytes);
}

namespace {

template <typename Widget>
Widget* named(const QObject& parent, const QString& name) {
    auto* found = parent.findChild<Widget*>(name);
    if (found == nullptr) {
        // qFatal ends the whole run, so callers may dereference the result without a null check.
        qFatal("no widget named %s", qPrintable(name));
    }
    return found;
}

}  // namespace

QLabel* label(const QWidget& window, const char* name) {
    return named<QLabel>(window, QString::fromLatin1(name));
}

QTimer* clockOf(GameWindow& window) {
    return named<QTimer>(window, QStringLiteral("tmrScore"));
}

QAction* menuItem(GameWindow& window, const char* name) {
    return named<QAction>(window, QString::fromLatin1(name));
}

QLineEdit* nameBox(const QWidget& table, int row) {
    return named<QLineEdit>(table, QStringLiteral("txtHighname%1").arg(row));
}

QLineEdit* timeBox(const QWidget& table, int row) {
    return named<QLineEdit>(table, QStringLiteral("txtHighscore%1").arg(row));
}

QLabel* rowLabel(const QWidget& table, int row) {
    return named<QLabel>(table, QStringLiteral("Label%1").arg(row));
}

QPushButton* okButton(const QWidget& table) {
    return named<QPushButton>(table, QStringLiteral("cmdOK"));
}

QPointer<QTimer> whenHighScoreSettles(std::function<void(TableWindow&)> action) {
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, action = std::move(action)] {
        auto* window = qobject_cast<TableWindow*>(QApplication::activeModalWidget());
        if (window == nullptr || !window->waiting()) {
            return;
        }
        // Stopped before action runs, so that an event loop started in there cannot fire it again.
        // Deletion is deferred because this lambda, which owns action, is still executing inside
        // the timer's signal.
        poll->stop();
        poll->deleteLater();
        action(*window);
        okButton(*window)->click();
    });
    poll->start();
    return poll;
}

std::vector<int> solvingKeys(int game) {
    std::vector<int> keys;
    for (const std::string& move : tavlora::testing::solvingMoves(game)) {
        keys.push_back(move == "right"  ? Qt::Key_Right
                       : move == "left" ? Qt::Key_Left
                       : move == "down" ? Qt::Key_Down
                                        : Qt::Key_Up);
    }
    return keys;
}

void startModalWatchdog() {
    auto* poll = new QTimer(QCoreApplication::instance());
    poll->setInterval(500);
    QObject::connect(poll, &QTimer::timeout, [] {
        // A QPointer turns null when its window is destroyed, so a new window at the same address
        // is not taken for the old one.
        static QPointer<QWidget> seen;
        static int polls = 0;
        QWidget* modal = QApplication::activeModalWidget();
        polls = (modal != nullptr && modal == seen) ? polls + 1 : 0;
        seen = modal;
        // The first sighting sets polls to 0, and ten more at 500 ms make the five seconds.
        if (polls >= 10) {
            qWarning("closing the modal window %s left open for five seconds",
                     qPrintable(modal->objectName()));
            modal->close();
            polls = 0;
        }
    });
    poll->start();
}

void pressKey(QWidget* window, int key, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
    // The keyboard reports Alt down with Alt among the modifiers held.
    const Qt::KeyboardModifiers held = key == Qt::Key_Alt ? modifiers | Qt::AltModifier : modifiers;
    QKeyEvent press(QEvent::KeyPress, key, held, QString(), autoRepeat);
    // sendEvent delivers at once, so whatever the key causes, modal windows included, is over when
    // this returns.
    QApplication::sendEvent(window, &press);
    // The release carries the modifiers without the added Alt, since that key is then up.
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, QString(), autoRepeat);
    QApplication::sendEvent(window, &release);
}

}  // namespace tavlora::qt::testing
