#pragma once

#include <QProxyStyle>

namespace tavlora::qt {

// The platform's own style, except that the menu bar's overflow arrows are made only when
// something draws them. Qt reads a style icon by first asking every image plugin whether it
// knows the file, so the menu bar's constructor, which gives its overflow button (never shown on
// this window) the arrow, would load every image plugin at start.
class LazyIconStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    // Alt pressed and let go alone, and F10, select the menu bar for the keyboard, as on the
    // platform the game comes from, whatever the desktop's style does.
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    // A menu title selected by the keyboard (or under the pointer) is drawn highlighted, as an
    // open one is, even by styles that highlight only the open title.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    // The icon as the platform's style makes it.
    QIcon iconNow(StandardPixmap icon) const;
};

}  // namespace tavlora::qt
