/*
 * Builds a fixed-size modal dialog of labels, read-only boxes and an OK button, placed relative to
 * the game window. The constructor makes all the widgets, which the dialog owns as their parent,
 * and keeps pointers to the boxes. showRows then fills those boxes as often as it is called, and
 * waitUntilClosed runs the dialog until the player closes it.
 */
#include "qt/table_window.h"

#include <QLabel>
#include <QScreen>

#include "game/texts.h"
#include "game/view/layout.h"
#include "game/view/window_place.h"
#include "qt/classic_button.h"
#include "qt/game_look.h"
#include "qt/table_box.h"
#include "qt/twips.h"
#include "scores/high_score_record.h"

namespace tavlora::qt {

namespace {

namespace layout = game::layout;
namespace texts = game::texts;

QLineEdit* tableBox(QWidget* parent, const QString& name, const std::string& accessibleName,
                    const layout::Rect& place, std::size_t maxLength) {
    auto* box = new TableBox(qtText(accessibleName), parent);
    box->setObjectName(name);
    box->setGeometry(pxRect(place));
    // Text longer than the record's field is cut to it, by setText as well.
    box->setMaxLength(static_cast<int>(maxLength));
    box->setTextMargins(0, 0, 0, 0);
    QPalette colours = fixedPalette(colourOf(layout::kGroundColour));
    colours.setColor(QPalette::Base, colourOf(layout::kGroundColour));
    box->setPalette(colours);
    return box;
}

}  // namespace

TableWindow::TableWindow(Context context, QWidget* parent) : QDialog(parent), context_(context) {
    setObjectName(QStringLiteral("frmHighScore"));
    setWindowTitle(qtText(texts::kTableTitle));
    // CustomizeWindowHint turns off the default title bar hints, so the title and close box have
    // to be asked for by name.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(layout::pixels(layout::kTableClientWidth),
                 layout::pixels(layout::kTableClientHeight));
    setPalette(fixedPalette(colourOf(layout::kGroundColour)));
    setAutoFillBackground(true);
    // No font of its own: the labels, boxes and button write in the application's default font,
    // the desktop's dialog font.

    addRows();
    auto* okButton =
        new ClassicButton(qtText(texts::kOkButton), colourOf(layout::kButtonColour), this);
    okButton->setObjectName(QStringLiteral("cmdOK"));
    okButton->setGeometry(pxRect(layout::kOkButton));
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    // Needs the fixed size set above, since it reads width() and height().
    placeBesideTheGame();
    orderTabs(okButton);
}

void TableWindow::addRows() {
    for (int row = 1; row <= scores::kRecordCount; ++row) {
        auto* label = new QLabel(qtText(texts::rowLabel(row)), this);
        label->setObjectName(QStringLiteral("Label%1").arg(row));
        label->setGeometry(pxRect(layout::rowLabel(row)));
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setAutoFillBackground(true);
    }
    // The boxes come after the labels, so they are drawn over the labels' right ends.
    for (int row = 1; row <= scores::kRecordCount; ++row) {
        nameBoxes_[row] =
            tableBox(this, QStringLiteral("txtHighname%1").arg(row), texts::placeNameBox(row),
                     layout::nameBox(row), scores::HighScoreRecord::kNameWidth);
    }
    for (int row = 1; row <= scores::kRecordCount; ++row) {
        timeBoxes_[row] =
            tableBox(this, QStringLiteral("txtHighscore%1").arg(row), texts::placeTimeBox(row),
                     layout::timeBox(row), scores::HighScoreRecord::kScoreWidth);
    }
}

// Each setTabOrder puts its second widget right after its first, and previous carries the chain
// on: with five rows, the fifth name box leads to the first time box and the fifth time box to OK.
void TableWindow::orderTabs(QWidget* okButton) {
    QWidget* previous = nameBoxes_[1];
    for (int row = 2; row <= scores::kRecordCount; ++row) {
        setTabOrder(previous, nameBoxes_[row]);
        previous = nameBoxes_[row];
    }
    for (int row = 1; row <= scores::kRecordCount; ++row) {
        setTabOrder(previous, timeBoxes_[row]);
        previous = timeBoxes_[row];
    }
    setTabOrder(previous, okButton);
}

void TableWindow::placeBesideTheGame() {
    // The table keeps its designed place relative to the game window, wherever the game window
    // stands, and stays on the screen; Qt places windows by their client areas.
    const QPoint offset(layout::pixels(layout::kTableFromGameLeft),
                        layout::pixels(layout::kTableFromGameTop));
    // Left empty when no screen is known; tableWindowPlace then gets no area to keep to.
    std::optional<game::ScreenRect> room;
    if (context_.screen != nullptr) {
        const QRect area = context_.screen->availableGeometry();
        room = game::ScreenRect{area.left(), area.top(), area.width(), area.height()};
    }
    const game::ScreenRect place =
        game::tableWindowPlace(context_.gameClientArea.x(), context_.gameClientArea.y(), offset.x(),
                               offset.y(), {0, 0, width(), height()}, room);
    setGeometry(place.left, place.top, place.width, place.height);
}

void TableWindow::showRows(const game::TableRows& rows) {
    for (int row = 1; row <= scores::kRecordCount; ++row) {
        // Rows count from 0 and boxes from 1: place 1 is rows[0] shown in nameBoxes_[1], and
        // element 0 of the box arrays stays null.
        const game::TableRow& shown = rows[static_cast<std::size_t>(row - 1)];
        nameBoxes_[row]->setText(qtText(shown.name));
        timeBoxes_[row]->setText(qtText(shown.time));
        // setText leaves the cursor at the end, which would scroll a text wider than its box to
        // its tail; the start is to be seen.
        nameBoxes_[row]->setCursorPosition(0);
        timeBoxes_[row]->setCursorPosition(0);
    }
}

void TableWindow::waitUntilClosed() {
    // exec runs its own event loop, so code called from it meanwhile sees waiting() true. OK and
    // the close box both end it, and its result is not used.
    waiting_ = true;
    exec();
    waiting_ = false;
}

}  // namespace tavlora::qt
