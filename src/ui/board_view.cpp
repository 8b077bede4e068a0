#include "ui/board_view.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

#include "ui/game_look.h"
#include "ui/twips.h"

namespace tavlora::ui {

namespace {

struct GridLine {
    int x1, y1, x2, y2;  // twips, as designed; the ends are uneven on purpose
};

constexpr std::array<GridLine, 10> kGridLines{{
    {0, 15, 0, 2430},
    {2430, 2415, 0, 2415},
    {2430, 15, 2430, 2415},
    {0, 15, 2430, 15},
    {1845, 15, 1845, 2415},
    {1230, 15, 1230, 2430},
    {600, 15, 600, 2415},
    {2430, 615, 0, 615},
    {2430, 1215, 0, 1215},
    {2415, 1815, -15, 1815},
}};

constexpr int kTileSize = 555;

}  // namespace

BoardView::BoardView(const board::Board& board, QWidget* parent) : QWidget(parent), board_(board) {
    setFixedSize(px(2445), px(3195));
    setAutoFillBackground(true);
    setPalette(fixedPalette(kLightBlue));
    setAccessibleName(QStringLiteral("Board"));

    QFont tileFont(QStringLiteral("Arial"), 24);
    tileFont.setWeight(QFont::Normal);
    const QPalette tileColours = fixedPalette(Qt::white);
    for (board::TileIndex i = 1; i <= board::kTileCount; ++i) {
        auto* label = new QLabel(QStringLiteral("%1").arg(i, 2), this);
        label->setObjectName(QStringLiteral("lblSquare%1").arg(i));
        label->setFont(tileFont);
        label->setPalette(tileColours);
        label->setAutoFillBackground(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setTextFormat(Qt::PlainText);
        label->resize(px(kTileSize), px(kTileSize));
        label->installEventFilter(this);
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
    emptyCell_->resize(px(kTileSize), px(kTileSize));
    emptyCell_->setAttribute(Qt::WA_TransparentForMouseEvents);
    emptyCell_->setAccessibleDescription(
        QStringLiteral("The empty cell: an arrow key slides the tile beside it into it"));
    showBoard();
}

namespace {

// "row 2, column 3"
QString rowAndColumn(board::Cell cell) {
    return QStringLiteral("row %1, column %2").arg((cell - 1) / 4 + 1).arg((cell - 1) % 4 + 1);
}

void setNameIfChanged(QWidget* widget, const QString& name) {
    if (widget->accessibleName() != name) {
        widget->setAccessibleName(name);  // tells screen readers of the change
    }
}

}  // namespace

void BoardView::describeBoard() {
    // What stands on each cell, as the tags say; a cell no tag names is empty.
    std::array<board::TileIndex, board::kLastCell + 1> onCell{};
    for (board::TileIndex i = 1; i <= board::kTileCount; ++i) {
        const board::Cell c = board_.cellOf(i);
        if (c != 0) {
            onCell[static_cast<std::size_t>(c)] = i;
            setNameIfChanged(tileLabel(i), QStringLiteral("%1, %2").arg(i).arg(rowAndColumn(c)));
        }
    }
    QStringList rows;
    for (int row = 0; row < 4; ++row) {
        QStringList cells;
        for (int column = 1; column <= 4; ++column) {
            const board::TileIndex tile = onCell[static_cast<std::size_t>(row * 4 + column)];
            cells << (tile == 0 ? QStringLiteral("empty") : QString::number(tile));
        }
        rows << QStringLiteral("Row %1: %2.").arg(row + 1).arg(cells.join(QStringLiteral(", ")));
    }
    const QString description = rows.join(QLatin1Char(' '));
    if (accessibleDescription() != description) {
        setAccessibleDescription(description);
    }
    const board::Cell empty = board_.findEmptypos();
    if (empty != 0) {
        const board::CellPlace place = board::splitCoordinateText(board_.positions()[empty]);
        emptyCell_->move(px(place.left), px(place.top));
        setNameIfChanged(emptyCell_, QStringLiteral("Empty, %1").arg(rowAndColumn(empty)));
    }
}

QPoint BoardView::placeOf(board::TileIndex i) const {
    const board::Tile& tile = board_.tile(i);
    return {px(tile.Left), px(tile.Top)};
}

void BoardView::showBoard() {
    for (board::TileIndex i = 1; i <= board::kTileCount; ++i) {
        glides_[static_cast<std::size_t>(i)]->stop();
        tileLabel(i)->move(placeOf(i));
    }
    describeBoard();
}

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

void BoardView::tileMoved(board::TileIndex tile, board::Cell from, board::Cell /*to*/) {
    glide(tile, from);
}

void BoardView::completeGlides() {
    for (board::TileIndex i = 1; i <= board::kTileCount; ++i) {
        QVariantAnimation* animation = glides_[static_cast<std::size_t>(i)];
        if (animation->state() != QAbstractAnimation::Stopped) {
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
    const int width = std::max(1, qRound(scale));
    painter.scale(1 / scale, 1 / scale);
    const auto device = [scale](int pixel) { return qRound(pixel * scale); };
    for (const GridLine& line : kGridLines) {
        const int left = std::min(px(line.x1), px(line.x2));
        const int right = std::max(px(line.x1), px(line.x2));
        const int top = std::min(px(line.y1), px(line.y2));
        const int bottom = std::max(px(line.y1), px(line.y2));
        const bool vertical = left == right;
        const int x = device(left);
        const int y = device(top);
        const int w = vertical ? width : device(right + 1) - x;
        const int h = vertical ? device(bottom + 1) - y : width;
        painter.fillRect(QRect(x, y, w, h), kLineColour);
    }
}

bool BoardView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            for (board::TileIndex i = 1; i <= board::kTileCount; ++i) {
                if (watched == tileLabel(i)) {
                    emit tileClicked(i);
                    return true;
                }
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tavlora::ui
