#include "qt/board_view.h"

#include <QAccessible>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

#include "game/board_look.h"
#include "game/layout.h"
#include "game/texts.h"
#include "qt/game_look.h"
#include "qt/twips.h"

namespace tavlora::qt {

namespace {

namespace layout = game::layout;
namespace texts = game::texts;

}  // namespace

BoardView::BoardView(const board::Board& board, QWidget* parent) : QWidget(parent), board_(board) {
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
    connect(&frames_, &QTimer::timeout, this, &BoardView::drawFrame);
    // The empty cell, for screen readers: the board paints its ground, and it lets clicks through.
    emptyCell_ = new QLabel(this);
    emptyCell_->setObjectName(QStringLiteral("emptyCell"));
    emptyCell_->resize(px(layout::kTileSize), px(layout::kTileSize));
    emptyCell_->setAttribute(Qt::WA_TransparentForMouseEvents);
    showBoard();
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
    describeBoard();
}

void BoardView::describeBoard() {
    if (!told_) {
        return;  // named all at once when a screen reader comes
    }
    const game::BoardNames::Changes changes = names_.update(board_);
    for (const auto& [tile, name] : changes.tiles) {
        tileLabel(tile)->setAccessibleName(qtText(name));  // tells screen readers of the change
    }
    if (changes.description) {
        setAccessibleDescription(qtText(*changes.description));
    }
    if (changes.emptyCell) {
        const board::CellPlace place = game::cellPlace(board_, *changes.emptyCell);
        emptyCell_->move(px(place.left), px(place.top));
    }
    if (changes.emptyCellName) {
        emptyCell_->setAccessibleName(qtText(*changes.emptyCellName));
    }
}

QPoint BoardView::placeOf(board::TileIndex i) const {
    const board::Tile& tile = board_.tile(i);
    return {px(tile.Left), px(tile.Top)};
}

void BoardView::showBoard() {
    frames_.stop();
    motion_.clear();
    for (board::TileIndex i = 1; i <= board::kTileCount; ++i) {
        tileLabel(i)->move(placeOf(i));
    }
    describeBoard();
}

void BoardView::showMove(board::TileIndex tile, board::Cell from) {
    motion_.startGlide(board_, tile, from, clock_.elapsed());
    drawFrame();  // the first frame after the key already shows the tile on its way
    if (motion_.gliding()) {
        frames_.start();
    }
    describeBoard();
}

void BoardView::drawFrame() {
    for (const game::BoardMotion::Frame& frame : motion_.step(clock_.elapsed())) {
        tileLabel(frame.tile)
            ->move(px(static_cast<float>(frame.place.left)),
                   px(static_cast<float>(frame.place.top)));
    }
    if (!motion_.gliding()) {
        frames_.stop();
    }
}

void BoardView::completeGlides() {
    frames_.stop();
    (void)motion_.completeAll();
    for (board::TileIndex i = 1; i <= board::kTileCount; ++i) {
        tileLabel(i)->move(placeOf(i));  // at rest the screen shows the model
    }
}

bool BoardView::gliding() const {
    return motion_.gliding();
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
                    return true;
                }
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tavlora::qt
