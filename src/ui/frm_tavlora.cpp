#include "ui/frm_tavlora.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <limits>

#include "board/click_rule.h"
#include "scores/high_score_file.h"
#include "scores/ranking.h"
#include "timetext/time_text.h"
#include "ui/board_view.h"
#include "ui/frm_high_score.h"
#include "ui/game_look.h"
#include "ui/prompts.h"
#include "ui/swish_player.h"
#include "ui/table_access.h"
#include "ui/twips.h"

namespace tavlora::ui {

namespace {

const QString kStartText = QStringLiteral("Press File then New Game to start the game.");
const QString kShufflingText = QStringLiteral("Shuffling...");
const QString kPlayingText =
    QStringLiteral("Use the arrow keys to move the relevant block into empty space");
const QString kFinishedText = QStringLiteral("Press File then New Game to start another game.");
const QString kOverviewText = QStringLiteral(
    "The whole point to this game is to get the blocks ordered from left to right by moving the "
    "blocks into empty space using all four of your arrow keys. The blocks should look the way "
    "that you see them before you press File and New game. When you do this the blocks are "
    "shuffled randomly. Enjoy!");

QLabel* textLabel(QWidget* parent, const char* name, const QString& text, QRect place) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(place);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setAutoFillBackground(true);  // opaque, in the window's colour
    label->setFont(textFont());
    return label;
}

}  // namespace

frmTavlora::frmTavlora(const QString& programFolder, Prompts& prompts, QWidget* parent)
    : frmTavlora(GameFiles::besideProgram(pathFromText(programFolder)), prompts, parent) {}

frmTavlora::frmTavlora(GameFiles files, Prompts& prompts, QWidget* parent)
    : QMainWindow(parent), files_(std::move(files)), prompts_(prompts) {
    setObjectName(QStringLiteral("frmTavlora"));
    setWindowTitle(QStringLiteral("Tavlora"));
    // Fixed single border: title, minimise and close; no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    // The designed colours, whatever the desktop's palette; the menu bar in the style's own.
    setPalette(fixedPalette());

    QMenu* mnuFile = menuBar()->addMenu(QStringLiteral("File"));
    mnuNewgame = mnuFile->addAction(QStringLiteral("New Game"));
    mnuHighScores = mnuFile->addAction(QStringLiteral("High Scores"));
    mnuExit = mnuFile->addAction(QStringLiteral("Exit"));
    QMenu* mnuHelp = menuBar()->addMenu(QStringLiteral("Help"));
    mnuOverview = mnuHelp->addAction(QStringLiteral("Overview of the game"));
    connect(mnuNewgame, &QAction::triggered, this, &frmTavlora::newGame);
    connect(mnuHighScores, &QAction::triggered, this, &frmTavlora::showHighScores);
    connect(mnuExit, &QAction::triggered, this, [] { QCoreApplication::exit(0); });
    connect(mnuOverview, &QAction::triggered, this, &frmTavlora::showOverview);

    board_.initialise();  // the window's Load: the cell table and every tile's home tag
    boardView_ = new BoardView(board_, this);
    setCentralWidget(boardView_);
    Label1 = textLabel(boardView_, "Label1", QStringLiteral("Time :"), pxRect(15, 2475, 510, 195));
    lblTime = textLabel(boardView_, "lblTime", QString(), pxRect(540, 2475, 1875, 195));
    // 510 twips high from 2760: the client area's bottom cuts its last 75 twips off.
    lblComment = textLabel(boardView_, "lblComment", kStartText, pxRect(15, 2760, 2400, 510));
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    tmrScore = new QTimer(this);
    tmrScore->setObjectName(QStringLiteral("tmrScore"));
    tmrScore->setInterval(1000);
    tmrScore->setTimerType(Qt::PreciseTimer);
    connect(tmrScore, &QTimer::timeout, this, &frmTavlora::tmrScore_Timer);

    swish_ = new SwishPlayer(files_.sound, files_.swishPlugins, this);
    board_.setSwishSound(swish_);
    board_.setMoveObserver(boardView_);
    connect(boardView_, &BoardView::tileClicked, this, &frmTavlora::onTileClicked);

    // Key preview: every key press for this window comes here first, whichever of its widgets
    // it was meant for, so the menu bar never takes an arrow and focus never moves.
    qApp->installEventFilter(this);
}

frmTavlora::~frmTavlora() {
    qApp->removeEventFilter(this);
    board_.setMoveObserver(nullptr);
    board_.setSwishSound(nullptr);
}

bool frmTavlora::eventFilter(QObject* watched, QEvent* event) {
    const bool press = event->type() == QEvent::KeyPress;
    if ((!press && event->type() != QEvent::KeyRelease) || !watched->isWidgetType() ||
        static_cast<QWidget*>(watched)->window() != this) {
        return QMainWindow::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    // Alt pressed and let go alone opens the menus, as every program's do on the platform the
    // game comes from: once the menu bar has taken the release for its own keyboard mode.
    if (!press && key->key() == Qt::Key_Alt && altAlone_ && !key->isAutoRepeat()) {
        altAlone_ = false;
        QTimer::singleShot(0, this, &frmTavlora::openMenus);
        return false;
    }
    // While the menu bar is in use its keys are its own (an open menu is a window of its own
    // and gets them anyway).
    if (menuBar()->activeAction() != nullptr) {
        return false;
    }
    if (!press) {
        return true;
    }
    altAlone_ = key->key() == Qt::Key_Alt;
    if (tmrScore->isActive()) {  // no game running: the key does nothing at all
        play(directionOfKey(key->key()));
    }
    // F10 opens the menus too; during a game the key was played first.
    if (key->key() == Qt::Key_F10 && !key->isAutoRepeat()) {
        openMenus();
    }
    return true;
}

QPoint frmTavlora::clientAreaOnScreen() const {
    return centralWidget()->mapToGlobal(QPoint(0, 0));
}

void frmTavlora::openMenus() {
    QMenu* first = menuBar()->actions().constFirst()->menu();
    menuBar()->setActiveAction(first->menuAction());
    if (!first->actions().isEmpty()) {
        first->setActiveAction(first->actions().constFirst());
    }
}

void frmTavlora::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) {
        altAlone_ = false;  // Alt let go in another window opens nothing here
    }
    // The window has one size. Qt's own title bar on Wayland offers maximising all the same: the
    // window goes straight back to its normal state.
    if (event->type() == QEvent::WindowStateChange && isMaximized()) {
        QTimer::singleShot(0, this,
                           [this] { setWindowState(windowState() & ~Qt::WindowMaximized); });
    }
    QMainWindow::changeEvent(event);
}

std::string frmTavlora::directionOfKey(int key) {
    switch (key) {
        case Qt::Key_Left:
            return "left";
        case Qt::Key_Up:
            return "up";
        case Qt::Key_Right:
            return "right";
        case Qt::Key_Down:
            return "down";
        default:
            return {};
    }
}

void frmTavlora::play(const std::string& direction) {
    boardView_->completeGlides();  // the glide before this move ends before it starts
    board_.moveSquare(direction);
    if (board_.checkFinished() == board::kTrue) {
        finishGame();
    }
}

void frmTavlora::onTileClicked(board::TileIndex tile) {
    if (!tmrScore->isActive()) {
        return;
    }
    boardView_->completeGlides();
    // The moves the matching arrow presses would make, each followed by the solved test as a
    // key's is; they glide together.
    const board::ClickMoves click =
        board::movesForClick(board_.cellOf(tile), board_.findEmptypos());
    for (int i = 0; i < click.moves && tmrScore->isActive(); ++i) {
        board_.moveSquare(click.direction);
        if (board_.checkFinished() == board::kTrue) {
            finishGame();
        }
    }
}

void frmTavlora::newGame() {
    lblComment->setText(QString());
    boardView_->completeGlides();
    board_.resetHome();
    lblComment->setText(kShufflingText);
    board_.setMoveObserver(nullptr);  // the shuffle's moves are not shown one by one
    board_.shuffle(random_);
    board_.setMoveObserver(boardView_);
    boardView_->showBoard();
    if (!tmrScore->isActive()) {
        tmrScore->start();  // a running clock is left running
    }
    lblComment->setText(kPlayingText);
    gametime_ = 0;
}

void frmTavlora::tmrScore_Timer() {
    // The largest count is the end of the clock: it stays there rather than wrap.
    if (gametime_ < std::numeric_limits<std::int32_t>::max()) {
        ++gametime_;
    }
    lblTime->setText(QString::fromStdString(timetext::formatSecondsIntoTime(gametime_)));
}

scores::HighScoreFile frmTavlora::highScoreFile() const {
    scores::HighScoreFile file(files_.table.folder, files_.table.seed);
    file.setLockPatience(windowKeptAlive());
    return file;
}

void frmTavlora::finishGame() {
    tmrScore->stop();
    if (qualifiesForTheTable()) {
        showHighScores();
    }
    // Whatever became of the time, it stays on show under the board.
    gametime_ = 0;
    lblComment->setText(kFinishedText);
}

bool frmTavlora::qualifiesForTheTable() {
    const scores::HighScoreFile file = highScoreFile();
    scores::HighScoreRecord fifth;
    if (!accessTable(
            this, prompts_,
            [&] {
                (void)file.ensureTable();  // a missing or empty table is made anew
                fifth = file.readRecord(5);
            },
            true, kNotRecorded)) {
        return false;
    }
    const timetext::TimeTextCount fifthTime = scores::storedTimeOf(fifth, 5, file.path());
    if (!fifthTime.ok()) {
        prompts_.showProblem(this, QString::fromStdString(fifthTime.message()) + kNotRecorded);
        return false;
    }
    return scores::beatsStoredTime(gametime_, fifthTime.value());
}

void frmTavlora::showHighScores() {
    frmHighScore window(*this);  // created afresh for every showing
    window.exec();
}

void frmTavlora::showOverview() {
    prompts_.showHelp(this, kOverviewText);
}

}  // namespace tavlora::ui
