#pragma once

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/board.h"
#include "qt/board_view.h"
#include "qt/game_window.h"
#include "qt/prompts.h"
#include "qt/swish_player.h"
#include "qt/table_window.h"
#include "temp_folder.h"

namespace tavlora::qt::testing {

// Answers the name prompt from a list (an empty list is a cancelled prompt) and keeps every
// message it was asked to show.
class ScriptedPrompts : public Prompts {
public:
    QString askName(QWidget* parent) override;
    void showHelp(QWidget* parent, const QString& text) override;
    void showProblem(QWidget* parent, const QString& text) override;
    bool askRetry(QWidget* parent, const QString& text) override;

    QStringList names;
    int namePrompts = 0;
    std::function<void()> whileAsking;  // runs while the name prompt is open
    QStringList helpTexts;
    QStringList problems;
    QList<bool> retries;                     // the answers to Retry/Cancel; none left is Cancel
    std::function<void()> whileAskingRetry;  // runs while Retry/Cancel is asked
    QStringList retryTexts;
    std::vector<QWidget*> parents;  // the window each question or message belonged to
};

// A program folder in the temporary folder with the shipped sound and table beside a pretend
// program.
class ProgramFolder {
public:
    ProgramFolder();
    [[nodiscard]] QString path() const { return QString::fromStdString(folder_.path().string()); }
    [[nodiscard]] std::filesystem::path table() const;
    [[nodiscard]] std::string tableBytes() const;
    void writeTable(const std::string& bytes) const;
    // A table of five entries with these times (seconds), named "holder 1" to "holder 5".
    void writeTimes(const std::array<int, 5>& seconds) const;

private:
    tavlora::testing::TempFolder folder_;
};

// A window with a game running on its first shuffled board, and a copy of the model that the
// test moves alongside.
struct RunningGame {
    RunningGame() : window(folder.path(), prompts) {
        window.show();
        window.game().newGame();
        model = window.game().board();
        model.setSwishSound(nullptr);
        model.setMoveObserver(nullptr);
    }
    void expectBoardEqualsModel() {
        window.boardView()->presenter().completeGlides();
        for (board::TileIndex i = 1; i <= board::kTileCount; ++i) {
            QCOMPARE(window.game().board().tile(i).Tag, model.tile(i).Tag);
            QCOMPARE(window.game().board().tile(i).Left, model.tile(i).Left);
            QCOMPARE(window.game().board().tile(i).Top, model.tile(i).Top);
            const QPoint shown = window.boardView()->tileLabel(i)->pos();
            QCOMPARE(shown,
                     QPoint(qRound(model.tile(i).Left / 15), qRound(model.tile(i).Top / 15)));
        }
    }
    // Puts the window's board (and the model) on the home layout but for the given moves.
    void arrange(const std::vector<std::string>& moves) {
        window.game().board().resetHome();
        for (const std::string& move : moves) {
            window.game().board().moveSquare(move);
        }
        window.boardView()->presenter().showBoard();
        model = window.game().board();
        model.setSwishSound(nullptr);
        model.setMoveObserver(nullptr);
    }
    [[nodiscard]] int swishes() const { return window.swishPlayer()->requests(); }

    ProgramFolder folder;
    ScriptedPrompts prompts;
    GameWindow window;
    board::Board model;
};

// The windows' widgets, found by their object names as the tools and the accessibility tree
// see them.
QLabel* label(const QWidget& window, const char* name);
QTimer* clockOf(GameWindow& window);  // tmrScore
QAction* menuItem(GameWindow& window, const char* name);
QLineEdit* nameBox(const QWidget& table, int row);  // txtHighname1 to 5
QLineEdit* timeBox(const QWidget& table, int row);  // txtHighscore1 to 5
QLabel* rowLabel(const QWidget& table, int row);    // Label1 to Label5
QPushButton* okButton(const QWidget& table);        // cmdOK
inline QLineEdit* nameBox(const QWidget* table, int row) {
    return nameBox(*table, row);
}
inline QLineEdit* timeBox(const QWidget* table, int row) {
    return timeBox(*table, row);
}
inline QPushButton* okButton(const QWidget* table) {
    return okButton(*table);
}

// Runs action on the high-score window once it has shown and run its mode, then closes it with
// its OK button. For use right before the call that opens it modally.
// Gives the poll that waits for it, to be deleted when no window may come any more.
QPointer<QTimer> whenHighScoreSettles(std::function<void(TableWindow&)> action);

// Counts the table windows that show while it lives.
class TableWindowsShown : public QObject {
public:
    TableWindowsShown() { qApp->installEventFilter(this); }
    ~TableWindowsShown() override { qApp->removeEventFilter(this); }
    [[nodiscard]] int count() const { return count_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<TableWindow*>(watched) != nullptr) {
            ++count_;
        }
        return false;
    }

private:
    int count_ = 0;
};

// The moves of the n-th New Game (1 = the first of a run), replayed on a board of its own, and
// the arrow keys that undo them: pressed in this order, they solve that game's board.
std::vector<int> solvingKeys(int game);

// Closes any modal window that has stood open for five seconds, so that a test that opens one
// by mistake fails instead of waiting for ever.
void startModalWatchdog();

// Sends a key press to the window, as the keyboard would.
void pressKey(QWidget* window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              bool autoRepeat = false);

}  // namespace tavlora::qt::testing
