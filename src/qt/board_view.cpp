#include "qt/board_view.h"

#include <QAccessible>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include "game/texts.h"
#include "game/view/board_look.h"
#include "game/view/layout.h"
#include "qt/game_look.h"
#include "qt/twips.h"

namespace tavlora::qt {

namespace {

namespace layout = game::layout;
namespace texts = game::texts;

}  // namespace

BoardView::BoardView(const board::Board& board, QWidget* parent)
    : QWidget(parent), presenter_(board, *this) {
    setFixedSize(px(layout::kGameClientWidth), px(layout::kGameClientHeight));
    setAutoFillBackground(true);
    setPalette(fixedPalette(colourOf(layout::kGroundColour)));

    const QFont tileFont = fontOf(layout::kTileFont);
    const QPalette tileColours = fixedPalette(colourOf(layout::kTileColour));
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
        tiles_[static_cast<std::size_t>(i)] = label;
    }
    clock_.start();
    frames_.setTimerType(Qt::PreciseTimer);
    frames_.setInterval(game::BoardMotion::kFrameMilliseconds);
    connect(&frames_, &QTimer::timeout, this, [this] { presenter_.frame(); });
    // The empty cell, for screen readers: the board paints its ground, and it lets clicks through.
    emptyCell_ = new QLabel(this);
    emptyCell_->setObjectName(QStringLiteral("emptyCell"));
    emptyCell_->resize(px(layout::kTileSize), px(layout::kTileSize));
    emptyCell_->setAttribute(Qt::WA_TransparentForMouseEvents);
    presenter_.showBoard();
    QAccessible::installActivationObserver(this);
    accessibilityActiveChanged(QAccessible::isActive());
}

BoardView::~BoardView() {
    QAccessible::removeActivationObserver(this);
}

void BoardView::accessibilityActiveChanged(bool active) {
    if (!active || told_) {
        return;
    }
    told_ = true;
    setAccessibleName(qtText(texts::kBoardName));
    emptyCell_->setAccessibleDescription(qtText(texts::kEmptyCellDescription));
    presenter_.screenReaderCame();
}

void BoardView::placeTile(board::TileIndex tile, int left, int top) {
    tileLabel(tile)->move(left, top);
}

void BoardView::nameTile(board::TileIndex tile, std::string_view name) {
    tileLabel(tile)->setAccessibleName(qtText(name));  // tells screen readers of the change
}

void BoardView::describeBoard(std::string_view description) {
    setAccessibleDescription(qtText(description));
}

void BoardView::placeEmptyCell(int left, int top) {
    emptyCell_->move(left, top);
}

void BoardView::nameEmptyCell(std::string_view name) {
    emptyCell_->setAccessibleName(qtText(name));
}

void BoardView::announce(std::string_view text) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent event(this, qtText(text));
    QAccessible::updateAccessibility(&event);
#else
    // Qt has no announcement of its own before 6.8: the name change of what the text names
    // (the moved tile, the board's description) is what screen readers are told.
    (void)text;
#endif
}

void BoardView::startFrames() {
    frames_.start();
}

void BoardView::stopFrames() {
    frames_.stop();
}

void BoardView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    // The empty cell's ground, under the tiles: a tile gliding out of it is drawn over it.
    painter.fillRect(emptyCell_->geometry(), colourOf(layout::kEmptyCellColour));
    // Drawn in device pixels, as the game lays the grid's runs out at this scale.
    const qreal scale = devicePixelRatioF();
    painter.scale(1 / scale, 1 / scale);
    for (const game::PixelRect& run : game::gridRuns(scale)) {
        painter.fillRect(QRect(run.left, run.top, run.width, run.height),
                         colourOf(layout::kGridColour));
    }
}

bool BoardView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            for (board::TileIndex i = 1; i <= board::kTileCount; ++i) {
                if (watched == tileLabel(i)) {
                    emit tileClicked(i);
                    // Returning true ends the press here, so the label itself never receives it.
                    // Other buttons and events take the usual way below.
                    return true;
                }
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tavlora::qt
