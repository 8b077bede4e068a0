#include "ui/game_window.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>

#include "game/layout.h"
#include "game/texts.h"
#include "ui/board_view.h"
#include "ui/game_look.h"
#include "ui/high_score_window.h"
#include "ui/prompts.h"
#include "ui/swish_player.h"
#include "ui/twips.h"

namespace tavlora::ui {

namespace {

namespace layout = game::layout;
namespace texts = game::texts;

QLabel* textLabel(QWidget* parent, const char* name, std::string_view text,
                  const layout::Rect& place) {
    auto* label = new QLabel(qtText(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(pxRect(place));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setAutoFillBackground(true);  // opaque, in the window's colour
    label->setFont(fontOf(layout::kTextFont));
    return label;
}

QAction* menuItem(QMenu* menu, const char* name, std::string_view text) {
    QAction* item = menu->addAction(qtText(text));
    item->setObjectName(QString::fromLatin1(name));
    return item;
}

// The direction of a key: the four arrows, else none.
game::Direction directionOfKey(int key) {
    switch (key) {
        case Qt::Key_Left:
            return game::Direction::Left;
        case Qt::Key_Up:
            return game::Direction::Up;
        case Qt::Key_Right:
            return game::Direction::Right;
        case Qt::Key_Down:
            return game::Direction::Down;
        default:
            return game::Direction::None;
    }
}

}  // namespace

GameWindow::GameWindow(const QString& programFolder, Prompts& prompts, QWidget* parent)
    : GameWindow(GameFiles::besideProgram(pathFromText(programFolder)), prompts, parent) {}

GameWindow::GameWindow(GameFiles files, Prompts& prompts, QWidget* parent)
    : QMainWindow(parent), files_(std::move(files)), prompts_(prompts), game_(*this, files_.table) {
    setObjectName(QStringLiteral("frmTavlora"));
    setWindowTitle(qtText(texts::kGameTitle));
    // Fixed single border: title, minimise and close; no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    // The designed colours, whatever the desktop's palette; the menu bar in the style's own.
    setPalette(fixedPalette());

    QMenu* fileMenu = menuBar()->addMenu(qtText(texts::kFileMenu));
    fileMenu->setObjectName(QStringLiteral("mnuFile"));
    QAction* newGame = menuItem(fileMenu, "mnuNewgame", texts::kNewGameItem);
    QAction* highScores = menuItem(fileMenu, "mnuHighScores", texts::kHighScoresItem);
    QAction* exitItem = menuItem(fileMenu, "mnuExit", texts::kExitItem);
    QMenu* helpMenu = menuBar()->addMenu(qtText(texts::kHelpMenu));
    helpMenu->setObjectName(QStringLiteral("mnuHelp"));
    QAction* overview = menuItem(helpMenu, "mnuOverview", texts::kOverviewItem);
    connect(newGame, &QAction::triggered, this, [this] { game_.newGame(); });
    connect(highScores, &QAction::triggered, this, [this] { game_.showHighScores(); });
    connect(exitItem, &QAction::triggered, this, [] { QCoreApplication::exit(0); });
    connect(overview, &QAction::triggered, this, [this] { game_.showOverview(); });
    for (QMenu* menu : {fileMenu, helpMenu}) {
        connect(menu, &QMenu::aboutToHide, this, &GameWindow::leaveMenuBarWhenNoMenuIsOpen);
    }

    board_ = new BoardView(game_.board(), this);
    setCentralWidget(board_);
    textLabel(board_, "Label1", texts::kTimeCaption, layout::kTimeCaption);
    time_ = textLabel(board_, "lblTime", {}, layout::kTime);
    // 510 twips high from 2760: the client area's bottom cuts its last 75 twips off.
    statusLine_ = textLabel(board_, "lblComment", texts::kStartStatus, layout::kStatus);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    clock_ = new QTimer(this);
    clock_->setObjectName(QStringLiteral("tmrScore"));
    clock_->setInterval(1000);
    clock_->setTimerType(Qt::PreciseTimer);
    connect(clock_, &QTimer::timeout, this, [this] { game_.tick(); });

    swish_ = new SwishPlayer(files_.sound, files_.swishPlugins, this);
    connect(board_, &BoardView::tileClicked, this,
            [this](board::TileIndex tile) { game_.tileClicked(tile); });

    // Key preview: every key press for this window comes here first, whichever of its widgets
    // it was meant for, so the menu bar never takes an arrow and focus never moves.
    qApp->installEventFilter(this);
}

GameWindow::~GameWindow() {
    qApp->removeEventFilter(this);
}

bool GameWindow::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType() || talkingToMenuBar_) {
        return QMainWindow::eventFilter(watched, event);
    }
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease &&
        type != QEvent::ShortcutOverride && type != QEvent::MouseButtonPress) {
        return QMainWindow::eventFilter(watched, event);
    }
    // An open menu is a window of its own, and its keys and clicks are its own.
    if (QApplication::activePopupWidget() != nullptr) {
        return false;
    }
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() != this) {
        return QMainWindow::eventFilter(watched, event);
    }
    if (type == QEvent::MouseButtonPress) {
        clickedOn(widget);
        return false;  // the click is played all the same
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if (type == QEvent::ShortcutOverride) {
        // Alt is told apart here, lone or held with another key; the menu bar's own Alt
        // navigation would start on the title under the pointer and lose count of the Alts.
        return key->key() == Qt::Key_Alt;
    }
    return keyEvent(*key);
}

bool GameWindow::keyEvent(const QKeyEvent& key) {
    const bool press = key.type() == QEvent::KeyPress;
    if (key.key() == Qt::Key_Alt) {
        if (press) {
            altAlone_ = altAlone_ || !key.isAutoRepeat();
            if (!menuBarSelected()) {
                game_.keyPressed(game::Direction::None);  // during a game, as any other key
            }
        } else if (altAlone_) {
            // Let go alone: into the menu bar on File, or out of it, as F10 does.
            altAlone_ = false;
            if (menuBarSelected()) {
                leaveMenuBar();
            } else {
                selectMenuBar();
            }
        }
        return true;
    }
    if (press) {
        altAlone_ = false;
    }
    if (menuBarSelected()) {
        // F10 again leaves, as a second Alt does, and so does Escape.
        if (key.key() == Qt::Key_F10 || key.key() == Qt::Key_Escape) {
            if (press && !key.isAutoRepeat()) {
                leaveMenuBar();
            }
            return true;
        }
        return false;  // Left, Right, Up, Down and Return walk the menu bar
    }
    if (!press) {
        return true;
    }
    // Every key is the game's, whatever the pointer rests on: a title under the pointer is only
    // hovered, it does not take the keys.
    game_.keyPressed(directionOfKey(key.key()));
    // F10 selects the menu bar too; during a game the key was played first.
    if (key.key() == Qt::Key_F10 && !key.isAutoRepeat()) {
        selectMenuBar();
    }
    return true;
}

void GameWindow::clickedOn(QWidget* widget) {
    altAlone_ = false;  // Alt held for a click is no lone Alt
    // A click anywhere in the window but on the menu bar leaves the menu bar, and is played.
    if (widget != menuBar() && !menuBar()->isAncestorOf(widget) && menuBarSelected()) {
        leaveMenuBar();
    }
}

bool GameWindow::menuBarSelected() {
    // Escape, F10, a second Alt and a click elsewhere leave through leaveMenuBar; the menu bar
    // leaves its keyboard mode by itself when the window loses the focus, and then no title is
    // highlighted.
    if (menuKeyboard_ && menuBar()->activeAction() == nullptr) {
        menuKeyboard_ = false;
    }
    return menuKeyboard_;
}

void GameWindow::selectMenuBar() {
    // The menu bar's own keyboard mode, as a lone Alt starts it: Alt pressed and let go.
    QKeyEvent altDown(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    QKeyEvent altUp(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
    talkingToMenuBar_ = true;
    QCoreApplication::sendEvent(this, &altDown);
    QCoreApplication::sendEvent(this, &altUp);
    // The menu bar starts on the title the pointer hovers, if any: File it is, wherever the
    // pointer rests.
    const QList<QAction*> titles = menuBar()->actions();
    for (qsizetype i = 0; i < titles.size() && menuBar()->activeAction() != titles.first(); ++i) {
        QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
        QCoreApplication::sendEvent(menuBar(), &left);
    }
    talkingToMenuBar_ = false;
    menuKeyboard_ = true;
}

void GameWindow::leaveMenuBar() {
    // Escape to the menu bar itself ends its keyboard mode and unhighlights its title.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    talkingToMenuBar_ = true;
    QCoreApplication::sendEvent(menuBar(), &escape);
    talkingToMenuBar_ = false;
    menuKeyboard_ = false;
}

void GameWindow::leaveMenuBarWhenNoMenuIsOpen() {
    // A menu that closes, by Escape, a choice or a click elsewhere, takes the menu bar with it:
    // the next arrow is the board's. Left or Right in a menu close it and open the next one.
    QTimer::singleShot(0, this, [this] {
        if (QApplication::activePopupWidget() == nullptr) {
            leaveMenuBar();
        }
    });
}

QPoint GameWindow::clientAreaOnScreen() const {
    return centralWidget()->mapToGlobal(QPoint(0, 0));
}

void GameWindow::changeEvent(QEvent* event) {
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

void GameWindow::showStatus(std::string_view text) {
    statusLine_->setText(qtText(text));
}

void GameWindow::showTime(std::string_view text) {
    time_->setText(qtText(text));
}

void GameWindow::showBoard() {
    board_->showBoard();
}

void GameWindow::showMove(board::TileIndex tile, board::Cell from, board::Cell /*to*/) {
    board_->glide(tile, from);
}

void GameWindow::completeGlides() {
    board_->completeGlides();
}

void GameWindow::swish() {
    swish_->requestSwish();
}

void GameWindow::startClock() {
    clock_->start();
}

void GameWindow::stopClock() {
    clock_->stop();
}

void GameWindow::openTable(game::TableMode mode, const game::TableRows& rows) {
    // Created afresh for every showing, beside the game window wherever it stands.
    tableWindow_ = std::make_unique<HighScoreWindow>(
        HighScoreWindow::Context{mode, clientAreaOnScreen(), screen()}, this);
    tableWindow_->showRows(rows);
    tableWindow_->show();
}

void GameWindow::showTableRows(const game::TableRows& rows) {
    tableWindow_->showRows(rows);
}

void GameWindow::waitForTableClosed() {
    tableWindow_->waitUntilClosed();
    tableWindow_.reset();
}

QWidget* GameWindow::topWindow() {
    return tableWindow_ != nullptr ? static_cast<QWidget*>(tableWindow_.get()) : this;
}

std::string GameWindow::askName() {
    return prompts_.askName(topWindow()).toStdString();
}

void GameWindow::showHelp(std::string_view text) {
    prompts_.showHelp(topWindow(), qtText(text));
}

void GameWindow::tellProblem(std::string_view text) {
    prompts_.showProblem(topWindow(), qtText(text));
}

bool GameWindow::askRetry(std::string_view text) {
    return prompts_.askRetry(topWindow(), qtText(text));
}

void GameWindow::pauseKeepingAlive(std::chrono::milliseconds pause) {
    QEventLoop wait;
    QTimer::singleShot(pause, &wait, &QEventLoop::quit);
    wait.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace tavlora::ui
