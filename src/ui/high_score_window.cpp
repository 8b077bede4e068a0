#include "ui/frm_high_score.h"

#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <optional>

#include "scores/ranking.h"
#include "timetext/time_text.h"
#include "ui/classic_button.h"
#include "ui/frm_tavlora.h"
#include "ui/game_look.h"
#include "ui/prompts.h"
#include "ui/table_access.h"
#include "ui/table_box.h"
#include "ui/twips.h"

namespace tavlora::ui {

namespace {

const QString kNoLongerQualifies = QStringLiteral(
    "The high-score table changed since your game ended: it now holds five times at least as "
    "good as yours.");
const QString kChangedWhileTyping = QStringLiteral(
    "The high-score table changed while you typed your name: it now holds five times at least "
    "as good as yours.");

constexpr std::array<int, 6> kLabelTops{0, 30, 315, 585, 855, 1110};
constexpr std::array<int, 6> kBoxTops{0, 0, 270, 540, 810, 1080};

QLineEdit* tableBox(QWidget* parent, const QString& name, const QString& accessibleName,
                    QRect place, int maxLength) {
    auto* box = new TableBox(accessibleName, parent);
    box->setObjectName(name);
    box->setGeometry(place);
    box->setMaxLength(maxLength);
    box->setTextMargins(0, 0, 0, 0);
    QPalette colours = fixedPalette(kLightBlue);
    colours.setColor(QPalette::Base, kLightBlue);
    box->setPalette(colours);
    return box;
}

}  // namespace

frmHighScore::frmHighScore(frmTavlora& game, QWidget* parent)
    : QDialog(parent != nullptr ? parent : &game), game_(game) {
    setObjectName(QStringLiteral("frmHighScore"));
    setWindowTitle(QStringLiteral("High Scores"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(px(4050), px(1710));
    setPalette(fixedPalette(kLightBlue));
    setAutoFillBackground(true);
    setFont(textFont());

    for (int row = 1; row <= 5; ++row) {
        auto* label = new QLabel(QStringLiteral("%1.").arg(row), this);
        label->setObjectName(QStringLiteral("Label%1").arg(row));
        label->setGeometry(pxRect(0, kLabelTops[row], 195, 225));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setAutoFillBackground(true);
        rowLabels[row] = label;
    }
    // The boxes come after the labels, so they are drawn over the labels' right ends.
    for (int row = 1; row <= 5; ++row) {
        txtHighname[row] = tableBox(this, QStringLiteral("txtHighname%1").arg(row),
                                    QStringLiteral("Place %1 name").arg(row),
                                    pxRect(165, kBoxTops[row], 1920, 255), 20);
    }
    for (int row = 1; row <= 5; ++row) {
        txtHighscore[row] = tableBox(this, QStringLiteral("txtHighscore%1").arg(row),
                                     QStringLiteral("Place %1 time").arg(row),
                                     pxRect(2100, kBoxTops[row], 1935, 255), 25);
    }
    cmdOK = new ClassicButton(QStringLiteral("OK"), kLightGrey, this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(pxRect(1680, 1395, 795, 285));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    placeBesideTheGame();

    // Tab order: the name boxes, the time boxes, then OK.
    QWidget* previous = txtHighname[1];
    for (int row = 2; row <= 5; ++row) {
        setTabOrder(previous, txtHighname[row]);
        previous = txtHighname[row];
    }
    for (int row = 1; row <= 5; ++row) {
        setTabOrder(previous, txtHighscore[row]);
        previous = txtHighscore[row];
    }
    setTabOrder(previous, cmdOK);
}

void frmHighScore::placeBesideTheGame() {
    // The table keeps its designed place relative to the game window (its client area 1020
    // twips left of and 195 below the game's), wherever the game window stands, and stays on
    // the screen.
    const QPoint gameClient = game_.clientAreaOnScreen();
    QRect place(gameClient + QPoint(px(3645 - 4665), px(3810 - 3615)), size());
    if (const QScreen* screen = game_.screen()) {
        const QRect room = screen->availableGeometry();
        place.moveLeft(std::clamp(place.left(), room.left(), room.right() - place.width()));
        place.moveTop(std::clamp(place.top(), room.top(), room.bottom() - place.height()));
    }
    setGeometry(place);
}

void frmHighScore::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Activation comes more than once (after the name prompt closes, after switching back from
    // another program) and on a bare X server perhaps never; the mode runs once, right after
    // the window first shows, so that it is on screen while the name is asked.
    if (!activationQueued_) {
        activationQueued_ = true;
        QTimer::singleShot(0, this, &frmHighScore::Form_Activate);
    }
}

void frmHighScore::Form_Activate() {
    const bool running = game_.clockRunning();
    const std::int32_t gametime = game_.gametime();
    const bool showOnly = (gametime == 0 && !running) || running;
    if (showOnly) {
        showScoreOrSayWhy();
    } else {
        entryMode();
    }
    activated_ = true;
}

void frmHighScore::showScore(const scores::HighScoreTable& table) {
    for (int row = 1; row <= 5; ++row) {
        txtHighname[row]->setText(QString::fromStdString(table[row - 1].nameAsUtf8()));
        txtHighscore[row]->setText(QString::fromStdString(table[row - 1].scoreAsUtf8()));
        txtHighname[row]->setCursorPosition(0);
        txtHighscore[row]->setCursorPosition(0);
    }
}

void frmHighScore::entryMode() {
    recordEntry(game_.gametime());
    // Whatever became of the entry, it was this game's only chance: later showings list only.
    game_.setGametime(0);
}

void frmHighScore::recordEntry(std::int32_t gametime) {
    const scores::HighScoreFile file = game_.highScoreFile();
    // The table as it stands, on show while the name is asked. Before the name is asked, what
    // the insertion will need: a file that opens for writing, and every stored time that the
    // ranking reads. The insertion checks all of it again under the lock.
    std::optional<scores::Ranking> ranking;
    if (!accessTable(
            this, game_.prompts(),
            [&] {
                (void)file.ensureTable();  // a missing or empty table is made anew and shown
                const scores::HighScoreTable table = file.readAll();
                showScore(table);
                ranking = scores::rankNewTime(gametime, table, file.path());
                if (ranking->ok() && ranking->value() <= scores::kRecordCount) {
                    file.checkWritable();
                }
            },
            true, kNotRecorded)) {
        return;
    }
    if (!ranking->ok()) {
        problem(QString::fromStdString(ranking->message()) + kNotRecorded);
        return;
    }
    if (ranking->value() > scores::kRecordCount) {
        problem(kNoLongerQualifies + kNotRecorded);
        return;
    }

    scores::HighScoreRecord entry;
    entry.setNameFromUtf8(game_.prompts().askName(this).toStdString());
    entry.setScore(timetext::formatSecondsIntoTime(gametime));

    // Ranked and written under the file's lock against the table as stored at that moment, so
    // that another copy of the game finishing at the same time cannot lose this entry or its own.
    // The entry is kept while another program holds the table: Retry tries it again.
    std::optional<scores::InsertOutcome> outcome;
    if (!accessTable(
            this, game_.prompts(), [&] { outcome = file.insertRanked(gametime, entry); }, true,
            kNotRecorded)) {
        return;
    }
    switch (outcome->failure()) {
        case scores::InsertFailure::None:
            break;
        case scores::InsertFailure::StoredTimeBad:
            problem(QString::fromStdString(outcome->message()) + kNotRecorded);
            return;
        case scores::InsertFailure::NoLongerQualifies:
            problem(kChangedWhileTyping + kNotRecorded);
            break;
    }
    showScoreOrSayWhy();
}

void frmHighScore::showScoreOrSayWhy() {
    const scores::HighScoreFile file = game_.highScoreFile();
    (void)accessTable(
        this, game_.prompts(),
        [&] {
            (void)file.ensureTable();  // a missing or empty table is made anew and shown
            showScore(file.readAll());
        },
        false);
}

void frmHighScore::problem(const QString& text) {
    game_.prompts().showProblem(this, text);
}

}  // namespace tavlora::ui
