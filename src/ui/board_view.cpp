/*
 * Draws the grid and keeps one label per tile in step with a board model that it reads but never
 * changes. A tile's place is converted from the model's own coordinates, either at once in
 * showBoard or through that tile's animation in glide. The model therefore has to be updated
 * before either call. Both then refresh the names and the description that screen readers get.
 * Clicks on the labels are caught by an event filter and leave as a signal, so the receiver
 * decides whether anything moves.
 */
#include "ui/board_view.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

#include "game/layout.h"
#include "game/texts.h"
#include "ui/game_look.h"
#include "ui/twips.h"

namespace tavlora::ui {

namespace {

namespace layout = game::layout;
namespace texts = game::texts;

}  // namespace

// Only a reference to the board is kept, so the board must outlive the view. Labels and animations
// are children of the view, and Qt deletes them with it.
BoardView::BoardView(const board::Board& board, QWidget* parent) : QWidget(parent), board_(board) {
    setFixedSize(px(layout::kGameClientWidth), px(layout::kGameClientHeight));
    setAutoFillBackground(true);
    setPalette(fixedPalette(colourOf(layout::kLightBlue)));
    setAccessibleName(qtText(texts::kBoardName));

    const QFont tileFont = fontOf(layout::kTileFont);
    const QPalette tileColours = fixedPalette(colourOf(layout::kWhite));
    for (board::TileIndex i = 1; i <= board::kTileCount; ++i) {
        auto* label = new QLabel(qtText(texts::tileCaption(i)), this);
        label->setObjectName(QStringLiteral("lblSquare%1").arg(i));
        label->setFont(tileFont);
        label->setPalette(tileColours);
        label->setAutoFillBackground(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setTextFormat(Qt::PlainText);
        label->resize(px(layout::kTileSize), px(layout::kTileSize));
        label->installEventFilter(this);
        // Tiles count from 1, so slot 0 of both arrays stays null.
        tiles_[static_cast<std::size_t>(i)] = label;

        auto* animation = new QVariantAnimation(this);
        animation->setDuration(kGlideMilliseconds);
        animation->setEasingCurve(QEasingCurve::OutCubic);
        connect(animation, &QVariantAnimation::valueChanged, label,
                [label](const QVariant& value) { label->move(value.toPoint()); });
        glides_[static_cast<std::size_t>(i)] = animation;
    }
    // The empty cell, for screen readers only: it draws nothing and lets clicks through.
    emptyCell_ = new QLabel(this);
    emptyCell_->setObjectName(QStringLiteral("emptyCell"));
    emptyCell_->resize(px(layout::kTileSize), px(layout::kTileSize));
    emptyCell_->setAttribute(Qt::WA_TransparentForMouseEvents);
    emptyCell_->setAccessibleDescription(qtText(texts::kEmptyCellDescription));
    // Comes last because it uses every label and animation made above.
    showBoard();
}

namespace {

void setNameIfChanged(QWidget* widget, const QString& name) {
    if (widget->accessibleName() != name) {
        widget->setAccessibleName(name);  // tells screen readers of the change
    }
}

}  // namespace

// A tile whose cell is 0 has no place to tell of and keeps its former name. With no empty cell
// found, the marker likewise stays as it was.
void BoardView::describeBoard() {
    for (board::TileIndex i = 1; i <= board::kTileCount; ++i) {
        const board::Cell c = board_.cellOf(i);
        if (c != 0) {
            setNameIfChanged(tileLabel(i), qtText(texts::tileName(i, c)));
        }
    }
    const QString description = qtText(texts::boardDescription(board_));
    if (accessibleDescription() != description) {
        setAccessibleDescription(description);
    }
    const board::Cell empty = board_.findEmptypos();
    if (empty != 0) {
        const board::CellPlace place = board::splitCoordinateText(board_.positions()[empty]);
        emptyCell_->move(px(place.left), px(place.top));
        setNameIfChanged(emptyCell_, qtText(texts::emptyCellName(empty)));
    }
}

QPoint BoardView::placeOf(board::TileIndex i) const {
    const board::Tile& tile = board_.tile(i);
    return {px(tile.Left), px(tile.Top)};
}

void BoardView::showBoard() {
    for (board::TileIndex i = 1; i <= board::kTileCount; ++i) {
        // Stopped before the move, or the next animation step would pull the label back onto its
        // old path.
        glides_[static_cast<std::size_t>(i)]->stop();
        tileLabel(i)->move(placeOf(i));
    }
    describeBoard();
}

// The start comes from the cell table and the end from the tile itself, so the model must already
// hold the new place; otherwise the glide would end where it began.
void BoardView::glide(board::TileIndex tile, board::Cell from) {
    const board::CellPlace start = board::splitCoordinateText(board_.positions()[from]);
    QVariantAnimation* animation = glides_[static_cast<std::size_t>(tile)];
    animation->stop();
    animation->setStartValue(QPoint(px(start.left), px(start.top)));
    animation->setEndValue(placeOf(tile));
    animation->start();
    // The first frame after the key already shows the tile on its way.
    animation->setCurrentTime(kFirstFrameMilliseconds);
    describeBoard();
}

void BoardView::completeGlides() {
    for (board::TileIndex i = 1; i <= board::kTileCount; ++i) {
        QVariantAnimation* animation = glides_[static_cast<std::size_t>(i)];
        if (animation->state() != QAbstractAnimation::Stopped) {
            // Stopping leaves the label at its last animated point, hence the move that follows.
            animation->stop();
        }
        tileLabel(i)->move(placeOf(i));  // at rest the screen shows the model
    }
}

bool BoardView::gliding() const {
    for (board::TileIndex i = 1; i <= board::kTileCount; ++i) {
        if (glides_[static_cast<std::size_t>(i)]->state() != QAbstractAnimation::Stopped) {
            return true;
        }
    }
    return false;
}

void BoardView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    // One-pixel lines as filled runs, so both end points are drawn exactly where designed. On a
    // scaled screen they are drawn in device pixels, every line as wide as the others: the
    // scale rounded, from the device pixel where its designed pixel starts.
    const qreal scale = devicePixelRatioF();
    // A scale below one half would round to 0 and the lines would vanish, so one device pixel is
    // the least.
    const int width = std::max(1, qRound(scale));
    painter.scale(1 / scale, 1 / scale);
    const auto device = [scale](int pixel) { return qRound(pixel * scale); };
    for (const layout::Line& line : layout::kGridLines) {
        const int left = std::min(px(line.x1), px(line.x2));
        const int right = std::max(px(line.x1), px(line.x2));
        const int top = std::min(px(line.y1), px(line.y2));
        const int bottom = std::max(px(line.y1), px(line.y2));
        const bool vertical = left == right;
        const int x = device(left);
        const int y = device(top);
        // The end pixel belongs to the line, hence the + 1. At scale 1.5, pixels 10 to 20 start at
        // 15 and end before 32, a run of 17.
        const int w = vertical ? width : device(right + 1) - x;
        const int h = vertical ? device(bottom + 1) - y : width;
        painter.fillRect(QRect(x, y, w, h), colourOf(layout::kBlack));
    }
}

bool BoardView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            for (board::TileIndex i = 1; i <= board::kTileCount; ++i) {
                if (watched == tileLabel(i)) {
                    emit tileClicked(i);
                    // The press is used up here; other buttons and events go on to the label.
                    return true;
                }
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tavlora::ui
