/*
 * Paints the whole button by hand, each layer going over the one before: face, optional black
 * frame, raised or pressed edge, label, focus dots.
 */
#include "qt/classic_button.h"

#include <QPainter>

#include "qt/game_look.h"

namespace tavlora::qt {

ClassicButton::ClassicButton(const QString& text, const QColor& face, QWidget* parent)
    : QPushButton(text, parent), face_(face) {}

void ClassicButton::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    QRect edge = rect();
    painter.fillRect(edge, face_);
    const QColor light(255, 255, 255);
    const QColor shadow(128, 128, 128);
    const QColor dark(0, 0, 0);
    // Bottom and right are filled last, so the top right and bottom left corners take their
    // colour.
    const auto bevel = [&painter](const QRect& r, const QColor& topLeft,
                                  const QColor& bottomRight) {
        painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
        painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
        painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
        painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
    };
    // The frame uses up one pixel all round and the bevel moves inside it; the label is placed by
    // the full rect and stays put.
    if (isDefault() || hasFocus()) {
        bevel(edge, dark, dark);
        edge.adjust(1, 1, -1, -1);
    }
    if (isDown()) {
        bevel(edge, shadow, shadow);
    } else {
        bevel(edge, light, dark);
        bevel(edge.adjusted(1, 1, -1, -1), face_, shadow);
    }
    painter.setPen(colourOf(game::layout::kTextColour));
    painter.setFont(font());
    const QRect label = rect().translated(isDown() ? QPoint(1, 1) : QPoint());
    painter.drawText(label, Qt::AlignCenter | Qt::TextShowMnemonic, text());
    if (hasFocus()) {
        QPen dots(colourOf(game::layout::kTextColour), 1, Qt::DotLine);
        painter.setPen(dots);
        // A one-pixel pen draws one pixel past the rectangle's right and bottom, hence 5 against
        // 4: on a button 80 wide the dots run from x 4 to 75, four pixels in from both edges.
        painter.drawRect(rect().adjusted(4, 4, -5, -5));
    }
}

}  // namespace tavlora::qt
