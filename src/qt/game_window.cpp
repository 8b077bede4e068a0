#include "qt/game_window.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>

#include "game/texts.h"
#include "game/view/layout.h"
#include "qt/board_view.h"
#include "qt/game_application.h"
#include "qt/game_look.h"
#include "qt/menu_bar_keys.h"
#include "qt/prompts.h"
#include "qt/swish_player.h"
#include "qt/table_window.h"
#include "qt/twips.h"

namespace tavlora::qt {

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
    menuBarKeys_ = new MenuBarKeys(*this, [this](game::Direction key) { game_.keyPressed(key); });
    for (QMenu* menu : {fileMenu, helpMenu}) {
        menuBarKeys_->watch(*menu);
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
    clock_->setInterval(game::kClockMilliseconds);
    clock_->setTimerType(Qt::PreciseTimer);
    connect(clock_, &QTimer::timeout, this, [this] { game_.tick(); });

    swish_ = new SwishPlayer(files_.sound, files_.swishPlugins, this);
    connect(board_, &BoardView::tileClicked, this,
            [this](board::TileIndex tile) { game_.tileClicked(tile); });

    // Key preview: every key press for this window comes here first, whichever of its widgets
    // it was meant for, so the menu bar never takes an arrow and focus never moves. The game's
    // application hands it every event before any other filter sees it; elsewhere (the tests of
    // the windows) it is the application's event filter.
    previewsInApplication_ = GameApplication::setKeyPreview(
        [this](QObject* watched, QEvent* event) { return menuBarKeys_->filter(watched, event); });
    if (!previewsInApplication_) {
        qApp->installEventFilter(this);
    }
}

GameWindow::~GameWindow() {
    if (previewsInApplication_) {
        GameApplication::setKeyPreview({});
    } else {
        qApp->removeEventFilter(this);
    }
}

bool GameWindow::eventFilter(QObject* watched, QEvent* event) {
    // Tests whether there is an answer, not what it is: a false inside still returns here and lets
    // the event go on to its widget, as for Left while a title is selected. No answer, as for a
    // paint event, leaves it to the base class.
    if (const std::optional<bool> handled = menuBarKeys_->filter(watched, event)) {
        return *handled;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool GameWindow::menuBarSelected() {
    return menuBarKeys_->selected();
}

QPoint GameWindow::clientAreaOnScreen() const {
    return centralWidget()->mapToGlobal(QPoint(0, 0));
}

void GameWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange) {
        menuBarKeys_->activationChanged();
    }
    // The window has one size. Qt's own title bar on Wayland offers maximising all the same: the
    // window goes straight back to its normal state.
    if (event->type() == QEvent::WindowStateChange && isMaximized()) {
        // Put off until this state change has been handled. Masking out one bit leaves the
        // window's other states as they are.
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

game::BoardDisplay& GameWindow::boardDisplay() {
    return board_->presenter();
}

void GameWindow::swish() {
    swish_->requestSwish();
}

bool GameWindow::startClock() {
    // A clock already running starts its second over: 600 ms in, the next tick is again 1000 ms
    // away.
    clock_->start();
    return true;  // a Qt timer always starts
}

void GameWindow::stopClock() {
    clock_->stop();
}

// Returns once waitUntilClosed does. While whileOpen runs, tableWindow_ is set, so a prompt raised
// from it stands over the table through topWindow; the reset at the end makes this window the
// dialogs' parent again.
void GameWindow::showTable(const game::TableRows& rows,
                           const std::function<void(game::TableView&)>& whileOpen) {
    // Created afresh for every showing, beside the game window wherever it stands.
    tableWindow_ =
        std::make_unique<TableWindow>(TableWindow::Context{clientAreaOnScreen(), screen()}, this);
    tableWindow_->showRows(rows);
    tableWindow_->show();
    if (whileOpen) {
        whileOpen(*tableWindow_);
    }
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

// Waits in an event loop of its own, so repaints and timers go on: a running clock_ can call
// game_.tick() before this returns. Keys and clicks are held back, not lost, and are delivered
// once an ordinary event loop runs again.
void GameWindow::pauseKeepingAlive(std::chrono::milliseconds pause) {
    QEventLoop wait;
    QTimer::singleShot(pause, &wait, &QEventLoop::quit);
    wait.exec(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace tavlora::qt
