#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QPoint>
#include <array>

#include "game/front_end.h"
#include "scores/high_score_table.h"

class QScreen;

namespace tavlora::qt {

// The table window: the five best times with their holders' names and OK. It shows the rows the
// game gives it; the game decides what they are and what happens around them.
class TableWindow : public QDialog, public game::TableView {
    Q_OBJECT
public:
    struct Context {
        // Where the game window's client area stands on the screen: the table keeps its
        // designed place beside it.
        QPoint gameClientArea;
        const QScreen* screen;  // the game window's, which the table stays on; may be null
    };

    TableWindow(Context context, QWidget* parent = nullptr);

    // Each row's name and time in its boxes, at their full widths.
    void showRows(const game::TableRows& rows) override;
    // The game's work with the table is done: the window waits, modally, for OK or its close
    // box.
    void waitUntilClosed();
    // True while it waits so.
    [[nodiscard]] bool waiting() const { return waiting_; }

private:
    // Each place's label, name box and time box, in the order they are drawn.
    void addRows();
    // Tab goes through the name boxes, the time boxes, then OK.
    void orderTabs(QWidget* okButton);
    void placeBesideTheGame();

    Context context_;
    std::array<QLineEdit*, scores::kRecordCount + 1> nameBoxes_{};  // elements 1 to 5
    std::array<QLineEdit*, scores::kRecordCount + 1> timeBoxes_{};  // elements 1 to 5
    bool waiting_ = false;
};

}  // namespace tavlora::qt
