#pragma once

#include <QLineEdit>

namespace tavlora::qt {

// One of the table window's ten boxes: a line edit the player can read, select and copy from but
// never change. A screen reader is told just that: read-only text, not an edit field.
class TableBox : public QLineEdit {
    Q_OBJECT
public:
    TableBox(const QString& accessibleName, QWidget* parent);
};

}  // namespace tavlora::qt
