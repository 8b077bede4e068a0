#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <filesystem>
#include <string>

#include "board/board.h"
#include "board/shuffle_random.h"
#include "scores/high_score_file.h"
#include "ui/game_files.h"

class QAction;

namespace tavlora::ui {

class BoardView;
class Prompts;
class SwishPlayer;

// The game window: the board, the time row, the status line, the File and Help menus and the
// one-second clock tmrScore, whose running state is the only sign that a game is in progress.
class frmTavlora : public QMainWindow {
    Q_OBJECT
public:
    // files says where the swish and the table are; prompts asks and tells the player.
    frmTavlora(GameFiles files, Prompts& prompts, QWidget* parent = nullptr);
    // Both data folders, sound/ and highscores/, in programFolder.
    frmTavlora(const QString& programFolder, Prompts& prompts, QWidget* parent = nullptr);
    ~frmTavlora() override;

    // The elapsed seconds of the current or just finished game.
    [[nodiscard]] std::int32_t gametime() const { return gametime_; }
    void setGametime(std::int32_t seconds) { gametime_ = seconds; }
    [[nodiscard]] bool clockRunning() const { return tmrScore->isActive(); }
    [[nodiscard]] const GameFiles& files() const { return files_; }
    // The table this player's games are recorded in.
    [[nodiscard]] scores::HighScoreFile highScoreFile() const;
    [[nodiscard]] Prompts& prompts() const { return prompts_; }

    [[nodiscard]] board::Board& board() { return board_; }
    [[nodiscard]] BoardView* boardView() const { return boardView_; }
    // Where the client area's top left corner is on the screen, the table window's bearing.
    [[nodiscard]] QPoint clientAreaOnScreen() const;
    [[nodiscard]] SwishPlayer* swishPlayer() const { return swish_; }

    // The menu commands and the clock, as the menus and the timer call them.
    void newGame();
    void showHighScores();
    void showOverview();
    void tmrScore_Timer();

    // The direction word of a key: the four arrows, else the empty text.
    static std::string directionOfKey(int key);

    QLabel* Label1 = nullptr;
    QLabel* lblTime = nullptr;
    QLabel* lblComment = nullptr;
    QTimer* tmrScore = nullptr;
    QAction* mnuNewgame = nullptr;
    QAction* mnuHighScores = nullptr;
    QAction* mnuExit = nullptr;
    QAction* mnuOverview = nullptr;

    // True while F10 or a lone Alt has put the menu bar in the keyboard's hands: a title is
    // highlighted, no menu is open yet, and the arrows, Return and Escape are the menu bar's.
    [[nodiscard]] bool menuBarSelected();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // One key press of a running game: the move of the direction word, then the solved test.
    void play(const std::string& direction);
    void onTileClicked(board::TileIndex tile);
    void finishGame();
    // The solved game's time beats record 5 of the table (which is made anew when missing);
    // a table that cannot be read or a time that does not convert is told, and gives false.
    bool qualifiesForTheTable();
    // F10: the File title highlighted, as a lone Alt does it.
    void selectMenuBar();
    // Out of the menu bar altogether: no title highlighted, every key the game's again.
    void leaveMenuBar();
    // Once a menu has closed, unless another opened in its place (Left or Right in a menu).
    void leaveMenuBarWhenNoMenuIsOpen();

    GameFiles files_;
    Prompts& prompts_;
    board::Board board_;
    board::ShuffleRandom random_;
    std::int32_t gametime_ = 0;
    bool altAlone_ = false;          // Alt is down and no other key came since
    bool menuKeyboard_ = false;      // F10 or a lone Alt handed the menu bar the keys
    bool talkingToMenuBar_ = false;  // the key events the window sends the menu bar itself
    BoardView* boardView_ = nullptr;
    SwishPlayer* swish_ = nullptr;
};

}  // namespace tavlora::ui
