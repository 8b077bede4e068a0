#pragma once

#include <QAccessible>
#include <QElapsedTimer>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <array>

#include "board/board.h"
#include "game/view/board_presenter.h"
#include "game/view/board_surface.h"

namespace tavlora::qt {

// The main window's client area: the light blue ground, the ten grid lines and the fifteen tile
// labels, which the game's board presenter places, names and glides. Qt's high-DPI scaling takes
// the widgets' pixels on to the screen, so the surface's scale is 1: its device pixels are the
// widgets' own.
//
// Screen readers are told the names from the moment accessibility is active; until then no name
// is made.
class BoardView : public QWidget,
                  private game::BoardSurface,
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
    // What the game tells of each move.
    game::BoardPresenter& presenter() { return presenter_; }

signals:
    void tileClicked(board::TileIndex tile);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] double scale() const override { return 1; }
    void placeTile(board::TileIndex tile, int left, int top) override;
    void nameTile(board::TileIndex tile, std::string_view name) override;
    void describeBoard(std::string_view description) override;
    void placeEmptyCell(int left, int top) override;
    void nameEmptyCell(std::string_view name) override;
    void announce(std::string_view text) override;
    void startFrames() override;
    void stopFrames() override;
    [[nodiscard]] std::int64_t now() const override { return clock_.elapsed(); }
    void accessibilityActiveChanged(bool active) override;

    std::array<QLabel*, board::kTileCount + 1> tiles_{};
    QLabel* emptyCell_ = nullptr;
    QElapsedTimer clock_;
    QTimer frames_;
    game::BoardPresenter presenter_;
    bool told_ = false;  // accessibility has been active: the presenter names the board
};

}  // namespace tavlora::qt
