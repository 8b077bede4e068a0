#include "ui/frm_tavlora.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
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
    for (QMenu* menu : {mnuFile, mnuHelp}) {
        connect(menu, &QMenu::aboutToHide, this, &frmTavlora::leaveMenuBarWhenNoMenuIsOpen);
    }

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
        talkingToMenuBar_) {
        return QMainWindow::eventFilter(watched, event);
    }
    // An open menu is a window of its own, and its keys are its own.
    if (QApplication::activePopupWidget() != nullptr) {
        return false;
    }
    if (static_cast<QWidget*>(watched)->window() != this) {
        return QMainWindow::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if (menuBarSelected()) {
        if (key->key() == Qt::Key_F10) {  // F10 again leaves, as a second Alt does
            if (press && !key->isAutoRepeat()) {
                leaveMenuBar();
            }
            return true;
        }
        return false;  // Left, Right, Down, Return and Escape walk the menu bar
    }
    if (!press) {
        // Alt let go alone: the menu bar has just taken it (the style's Alt navigation) and
        // highlighted File, or has just left on it.
        if (key->key() == Qt::Key_Alt && altAlone_ && !key->isAutoRepeat()) {
            menuKeyboard_ = true;
        }
        return true;
    }
    altAlone_ = key->key() == Qt::Key_Alt;
    // Every key of a running game is played, whatever the pointer rests on: a title under the
    // pointer is only hovered, it does not take the keys.
    if (tmrScore->isActive()) {  // no game running: the key does nothing at all
        play(directionOfKey(key->key()));
    }
    // F10 selects the menu bar too; during a game the key was played first.
    if (key->key() == Qt::Key_F10 && !key->isAutoRepeat()) {
        selectMenuBar();
    }
    return true;
}

bool frmTavlora::menuBarSelected() {
    // The menu bar leaves its keyboard mode on Escape, a second Alt, a click elsewhere or when
    // the window loses the focus, and then no title is highlighted.
    if (menuKeyboard_ && menuBar()->activeAction() == nullptr) {
        menuKeyboard_ = false;
    }
    return menuKeyboard_;
}

void frmTavlora::selectMenuBar() {
    // The menu bar's own keyboard mode, as a lone Alt starts it: Alt pressed and let go.
    QKeyEvent altDown(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QKeyEvent altUp(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    talkingToMenuBar_ = true;
    QCoreApplication::sendEvent(this, &altDown);
    QCoreApplication::sendEvent(this, &altUp);
    talkingToMenuBar_ = false;
    menuKeyboard_ = true;
}

void frmTavlora::leaveMenuBar() {
    // Escape to the menu bar itself ends its keyboard mode and unhighlights its title.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    talkingToMenuBar_ = true;
    QCoreApplication::sendEvent(menuBar(), &escape);
    talkingToMenuBar_ = false;
    menuKeyboard_ = false;
}

void frmTavlora::leaveMenuBarWhenNoMenuIsOpen() {
    // A menu that closes, by Escape, a choice or a click elsewhere, takes the menu bar with it:
    // the next arrow is the board's. Left or Right in a menu close it and open the next one.
    QTimer::singleShot(0, this, [this] {
        if (QApplication::activePopupWidget() == nullptr) {
            leaveMenuBar();
        }
    });
}

QPoint frmTavlora::clientAreaOnScreen() const {
    return centralWidget()->mapToGlobal(QPoint(0, 0));
}

void frmTavlora::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) {
        altAlone_ = false;  // Alt let go in another window selects nothing here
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
