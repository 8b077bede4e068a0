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
    QPalette ground = palette();
    ground.setColor(QPalette::Window, kLightBlue);
    setPalette(ground);

    QFont tileFont(QStringLiteral("Arial"), 24);
    tileFont.setWeight(QFont::Normal);
    QPalette tileColours;
    tileColours.setColor(QPalette::Window, Qt::white);
    tileColours.setColor(QPalette::WindowText, Qt::black);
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
    showBoard();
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
    // One-pixel lines as filled runs, so both end points are drawn exactly where designed.
    for (const GridLine& line : kGridLines) {
        const int x1 = px(line.x1);
        const int y1 = px(line.y1);
        const int x2 = px(line.x2);
        const int y2 = px(line.y2);
        painter.fillRect(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                               QPoint(std::max(x1, x2), std::max(y1, y2))),
                         kLineColour);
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
