#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QString>
#include <QTimer>
#include <memory>

#include "game/game.h"
#include "qt/game_files.h"

class QAction;

namespace tavlora::qt {

class BoardView;
class TableWindow;
class MenuBarKeys;
class Prompts;
class SwishPlayer;

// The game window, the game's Qt front end: the board, the time row, the status line, the File
// and Help menus and the one-second clock timer. The game itself decides everything; the
// window shows what it is told, reads keys, clicks and menus, runs the timer and the dialogs.
class GameWindow : public QMainWindow, private game::FrontEnd {
    Q_OBJECT
public:
    // files says where the swish and the table are; prompts asks and tells the player.
    GameWindow(GameFiles files, Prompts& prompts, QWidget* parent = nullptr);
    // Both data folders, sound/ and highscores/, in programFolder.
    GameWindow(const QString& programFolder, Prompts& prompts, QWidget* parent = nullptr);
    ~GameWindow() override;

    [[nodiscard]] game::Game& game() { return game_; }
    [[nodiscard]] const game::Game& game() const { return game_; }
    [[nodiscard]] const GameFiles& files() const { return files_; }
    [[nodiscard]] BoardView* boardView() const { return board_; }
    [[nodiscard]] SwishPlayer* swishPlayer() const { return swish_; }
    // The table window while it is open, else null.
    [[nodiscard]] TableWindow* tableWindow() const { return tableWindow_.get(); }
    // Where the client area's top left corner is on the screen, the table window's bearing.
    [[nodiscard]] QPoint clientAreaOnScreen() const;

    // True while F10 or a lone Alt has put the menu bar in the keyboard's hands: a title is
    // highlighted, no menu is open yet, and the arrows, Return and Escape are the menu bar's.
    [[nodiscard]] bool menuBarSelected();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // What the game asks of its front end.
    void showStatus(std::string_view text) override;
    void showTime(std::string_view text) override;
    game::BoardDisplay& boardDisplay() override;
    void swish() override;
    bool startClock() override;
    void stopClock() override;
    void showTable(const game::TableRows& rows,
                   const std::function<void(game::TableView&)>& whileOpen) override;
    std::string askName() override;
    void showHelp(std::string_view text) override;
    void tellProblem(std::string_view text) override;
    bool askRetry(std::string_view text) override;
    void pauseKeepingAlive(std::chrono::milliseconds pause) override;

    // The window a dialog stands over: the table window while it is open, else this one.
    QWidget* topWindow();

    GameFiles files_;
    Prompts& prompts_;
    game::Game game_;
    QLabel* time_ = nullptr;
    QLabel* statusLine_ = nullptr;
    QTimer* clock_ = nullptr;
    BoardView* board_ = nullptr;
    SwishPlayer* swish_ = nullptr;
    std::unique_ptr<TableWindow> tableWindow_;
    MenuBarKeys* menuBarKeys_ = nullptr;
    bool previewsInApplication_ = false;  // the key preview is the application's, not a filter
};

}  // namespace tavlora::qt
