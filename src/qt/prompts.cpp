/*
 * Builds each modal dialog on the stack, runs it with exec until the player answers, and turns the
 * answer into a plain return value: the typed name, a bool, or nothing.
 */
#include "qt/prompts.h"

#include <QInputDialog>
#include <QMessageBox>

#include "game/texts.h"
#include "qt/game_look.h"
#include "qt/typed_ahead_keys.h"

namespace tavlora::qt {

QString DialogPrompts::askName(QWidget* parent) {
    QInputDialog dialog(parent);
    dialog.setWindowTitle(qtText(game::texts::kNameTitle));
    dialog.setLabelText(qtText(game::texts::kNamePrompt));
    dialog.setTextValue(qtText(game::texts::kNameDefault));
    dialog.setWindowModality(Qt::ApplicationModal);
    // Made before show, so its filter is in place when the dialog appears; the drop follows show,
    // so keys pressed before then neither edit the name nor press OK.
    TypedAheadKeys typedAhead(&dialog);
    dialog.show();
    typedAhead.dropKeysSentSoFar();
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

namespace {

void showBox(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
    QMessageBox box(icon, qtText(game::texts::kGameTitle), text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);  // names and paths are shown, never interpreted
    box.exec();
}

}  // namespace

void DialogPrompts::showHelp(QWidget* parent, const QString& text) {
    showBox(parent, QMessageBox::NoIcon, text);
}

void DialogPrompts::showProblem(QWidget* parent, const QString& text) {
    showBox(parent, QMessageBox::Warning, text);
}

bool DialogPrompts::askRetry(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Warning, qtText(game::texts::kGameTitle), text,
                    QMessageBox::Retry | QMessageBox::Cancel, parent);
    box.setTextFormat(Qt::PlainText);
    // Return retries; Escape or the close box counts as Cancel and gives false below.
    box.setDefaultButton(QMessageBox::Retry);
    return box.exec() == QMessageBox::Retry;
}

}  // namespace tavlora::qt
