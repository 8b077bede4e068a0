#pragma once

#include <QPushButton>

namespace tavlora::qt {

// A push button drawn in its own fixed colours, the way the layout gives it: a flat face of
// the button colour, a raised edge (white above and left, grey and black below and right), a
// black frame while it is the default, black text and a dotted focus frame. No style's gradient
// or desktop palette changes it.
class ClassicButton : public QPushButton {
    Q_OBJECT
public:
    ClassicButton(const QString& text, const QColor& face, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor face_;
};

}  // namespace tavlora::qt
