#pragma once

#include <QAccessible>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <array>

#include "board/board.h"
#include "game/board_display.h"
#include "game/board_motion.h"
#include "game/board_names.h"

namespace tavlora::qt {

// The main window's client area: the light blue ground, the ten grid lines and the fifteen tile
// labels. Tiles show the board's places; a moved tile glides from its old cell to its new one,
// drawn where the game's model of the glide puts it at each frame.
//
// Screen readers are told the names from the moment accessibility is active, all at once, and
// then each change; until then no name is made.
class BoardView : public QWidget,
                  public game::BoardDisplay,
                  private QAccessible::ActivationObserver {
    Q_OBJECT
public:
    explicit BoardView(const board::Board& board, QWidget* parent = nullptr);
    ~BoardView() override;
    BoardView(const BoardView&) = delete;
    BoardView& operator=(const BoardView&) = delete;

    QLabel* tileLabel(board::TileIndex i) const { return tiles_[static_cast<std::size_t>(i)]; }
    // Drawn by no pixel: the empty cell as screen readers see it.
    QLabel* emptyCellLabel() const { return emptyCell_; }

    void showBoard() override;
    void showMove(board::TileIndex tile, board::Cell from) override;
    void completeGlides() override;
    [[nodiscard]] bool gliding() const;

signals:
    void tileClicked(board::TileIndex tile);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] QPoint placeOf(board::TileIndex i) const;
    // Each gliding tile where it stands now.
    void drawFrame();
    // Tells screen readers what changed of the tiles, the empty cell and the board's rows.
    void describeBoard();
    void accessibilityActiveChanged(bool active) override;

    const board::Board& board_;
    std::array<QLabel*, board::kTileCount + 1> tiles_{};
    QLabel* emptyCell_ = nullptr;
    game::BoardMotion motion_;
    game::BoardNames names_;
    QElapsedTimer clock_;
    QTimer frames_;
    bool told_ = false;  // accessibility has been active: the names are made and kept right
};

}  // namespace tavlora::qt
