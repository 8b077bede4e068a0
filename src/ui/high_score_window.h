#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>

#include "scores/high_score_file.h"

namespace tavlora::ui {

class frmTavlora;

// The table of the five best times. Show-only mode lists it; entry mode, right after a game
// that beat the fifth time, asks the name, puts the new time in its place in the file, lists
// the new table and sets the game time to 0. The mode is decided once, when the window first
// shows.
class frmHighScore : public QDialog {
    Q_OBJECT
public:
    explicit frmHighScore(frmTavlora& game, QWidget* parent = nullptr);

    std::array<QLineEdit*, 6> txtHighname{};   // elements 1 to 5
    std::array<QLineEdit*, 6> txtHighscore{};  // elements 1 to 5
    std::array<QLabel*, 6> rowLabels{};        // Label1 to Label5
    QPushButton* cmdOK = nullptr;

    // True once the mode decision and its mode have run.
    [[nodiscard]] bool activated() const { return activated_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void placeBesideTheGame();
    void Form_Activate();
    void entryMode();
    void recordEntry(std::int32_t gametime);
    // Each record in its row.
    void showScore(const scores::HighScoreTable& table);
    void showScoreOrSayWhy();
    void problem(const QString& text);

    frmTavlora& game_;
    bool activationQueued_ = false;
    bool activated_ = false;
};

}  // namespace tavlora::ui
