#pragma once

#include <QApplication>
#include <QString>
#include <QStringList>
#include <QtTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/board.h"
#include "temp_folder.h"
#include "ui/board_view.h"
#include "ui/frm_high_score.h"
#include "ui/frm_tavlora.h"
#include "ui/prompts.h"
#include "ui/swish_player.h"

namespace tavlora::ui::testing {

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
        window.newGame();
        model = window.board();
        model.setSwishSound(nullptr);
        model.setMoveObserver(nullptr);
    }
    void expectBoardEqualsModel() {
        window.boardView()->completeGlides();
        for (board::TileIndex i = 1; i <= board::kTileCount; ++i) {
            QCOMPARE(window.board().tile(i).Tag, model.tile(i).Tag);
            QCOMPARE(window.board().tile(i).Left, model.tile(i).Left);
            QCOMPARE(window.board().tile(i).Top, model.tile(i).Top);
            const QPoint shown = window.boardView()->tileLabel(i)->pos();
            QCOMPARE(shown,
                     QPoint(qRound(model.tile(i).Left / 15), qRound(model.tile(i).Top / 15)));
        }
    }
    // Puts the window's board (and the model) on the home layout but for the given moves.
    void arrange(const std::vector<std::string>& moves) {
        window.board().resetHome();
        for (const std::string& move : moves) {
            window.board().moveSquare(move);
        }
        window.boardView()->showBoard();
        model = window.board();
        model.setSwishSound(nullptr);
        model.setMoveObserver(nullptr);
    }
    [[nodiscard]] int swishes() const { return window.swishPlayer()->requests(); }

    ProgramFolder folder;
    ScriptedPrompts prompts;
    frmTavlora window;
    board::Board model;
};

// Runs action on the high-score window once it has shown and run its mode, then closes it with
// its OK button. For use right before the call that opens it modally.
void whenHighScoreSettles(std::function<void(frmHighScore&)> action);

// The moves of the n-th New Game (1 = the first of a run), replayed on a board of its own, and
// the arrow keys that undo them: pressed in this order, they solve that game's board.
std::vector<int> solvingKeys(int game);

// Closes any modal window that has stood open for five seconds, so that a test that opens one
// by mistake fails instead of waiting for ever.
void startModalWatchdog();

// Sends a key press to the window, as the keyboard would.
void pressKey(QWidget* window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              bool autoRepeat = false);

}  // namespace tavlora::ui::testing
