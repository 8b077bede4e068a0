#pragma once

#include <QLabel>
#include <QWidget>
#include <array>

#include "board/board.h"

class QVariantAnimation;

namespace tavlora::ui {

// The main window's client area: the light blue ground, the ten grid lines and the fifteen tile
// labels. Tiles show the board's places; a moved tile glides from its old cell to its new one.
class BoardView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGlideMilliseconds = 100;
    static constexpr int kFirstFrameMilliseconds = 16;

    explicit BoardView(const board::Board& board, QWidget* parent = nullptr);

    QLabel* tileLabel(board::TileIndex i) const { return tiles_[static_cast<std::size_t>(i)]; }
    // Drawn by no pixel: the empty cell as screen readers see it.
    QLabel* emptyCellLabel() const { return emptyCell_; }

    // Every tile to its place in the board, glides cut short.
    void showBoard();
    // Starts the glide of a tile from a cell to its place in the board.
    void glide(board::TileIndex tile, board::Cell from);
    // Ends every glide at once: each tile stands at its place in the board.
    void completeGlides();
    [[nodiscard]] bool gliding() const;

signals:
    void tileClicked(board::TileIndex tile);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] QPoint placeOf(board::TileIndex i) const;
    // The accessible names of the tiles and the empty cell, and the board's description.
    void describeBoard();

    const board::Board& board_;
    std::array<QLabel*, board::kTileCount + 1> tiles_{};
    std::array<QVariantAnimation*, board::kTileCount + 1> glides_{};
    QLabel* emptyCell_ = nullptr;
};

}  // namespace tavlora::ui
