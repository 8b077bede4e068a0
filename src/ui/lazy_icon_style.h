#pragma once

#include <QProxyStyle>

namespace tavlora::ui {

// The platform's own style, except that the menu bar's overflow arrows are made only when
// something draws them. Qt reads a style icon by first asking every image plugin whether it
// knows the file, so the menu bar's constructor, which gives its overflow button (never shown on
// this window) the arrow, would load every image plugin at start.
class LazyIconStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
    // The icon as the platform's style makes it.
    QIcon iconNow(StandardPixmap icon) const;
};

}  // namespace tavlora::ui
