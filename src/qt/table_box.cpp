/*
 * Gives the read-only line edit its own accessibility interface. The first box built installs a
 * factory; when an accessibility client asks about a box, Qt calls that factory with the class
 * name and gets a TableBoxAccessible. That object keeps no text of its own: each answer is read
 * from the widget at the time of the call, and selection or caret changes go straight to it.
 */
#include "qt/table_box.h"

#include <QAccessibleWidget>

namespace tavlora::qt {

namespace {

// Qt's own interface for a line edit calls every line edit editable, read-only or not; this one
// gives the box's text with the read-only state alone.
class TableBoxAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit TableBoxAccessible(TableBox* box)
        : QAccessibleWidget(box, QAccessible::EditableText) {}

    // The cast matters because the result is a void pointer: with two base classes the text
    // interface lies at another address than the widget interface, and the caller turns the
    // pointer back without adjusting it.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this)
                                                  : QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.editable = false;
        state.selectableText = true;
        return state;
    }

    // Only the value is answered here; the name, set in the box's constructor, and the other texts
    // come from the base class.
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Value ? box()->text() : QAccessibleWidget::text(t);
    }

    // The text interface: the whole text, its selection and the caret where the box keeps them.
    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        // A line edit has at most one selection, so any index but 0 yields the empty range 0, 0.
        // The end is exclusive: three characters selected from position 2 give 2 and 5.
        if (index == 0 && box()->hasSelectedText()) {
            *start = box()->selectionStart();
            *end = *start + static_cast<int>(box()->selectedText().size());
        }
    }
    int selectionCount() const override { return box()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        if (index == 0) {
            box()->deselect();
        }
    }
    void setSelection(int index, int start, int end) override {
        if (index == 0) {
            // The interface passes an end, QLineEdit takes a length: 2 to 5 becomes start 2,
            // length 3.
            box()->setSelection(start, end - start);
        }
    }
    int cursorPosition() const override { return box()->cursorPosition(); }
    void setCursorPosition(int position) override { box()->setCursorPosition(position); }
    QString text(int start, int end) const override {
        return box()->text().mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(box()->text().size()); }
    QRect characterRect(int offset) const override {
        const QString text = box()->text();
        // An offset equal to the text's length, the caret's place after the last character, has no
        // character and gets an empty rectangle.
        if (offset < 0 || offset >= text.size()) {
            return {};
        }
        const QFontMetrics metrics = box()->fontMetrics();
        const QRect inside = box()->contentsRect();
        // The left edge is the width of all the text before the character; for offset 2, that of
        // the first two characters.
        const int left = inside.left() + metrics.horizontalAdvance(text.left(offset));
        const QRect local(left, inside.top(), metrics.horizontalAdvance(text.at(offset)),
                          inside.height());
        return QRect(box()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        return box()->cursorPositionAt(box()->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int /*endIndex*/) override {
        // Moving the caret is enough, as a line edit scrolls to keep its caret in view.
        box()->setCursorPosition(startIndex);
    }
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = offset;
        return {};
    }

private:
    [[nodiscard]] TableBox* box() const { return static_cast<TableBox*>(widget()); }
};

QAccessibleInterface* tableBoxAccessible(const QString& key, QObject* object) {
    // Qt tries the class names from the object's own class up through its bases; returning null
    // for other names leaves them to the other factories.
    if (key == QLatin1String(TableBox::staticMetaObject.className())) {
        return new TableBoxAccessible(static_cast<TableBox*>(object));
    }
    return nullptr;
}

}  // namespace

TableBox::TableBox(const QString& accessibleName, QWidget* parent) : QLineEdit(parent) {
    // A static local is initialised once, so the factory is installed with the first box and later
    // boxes skip it.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&tableBoxAccessible);
        return true;
    }();
    (void)factoryInstalled;
    setReadOnly(true);
    setAccessibleName(accessibleName);
}

}  // namespace tavlora::qt
