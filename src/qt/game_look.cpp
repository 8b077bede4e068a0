/*
 * Builds palettes from the style's standard one with the brushes set role by role; the version
 * with a ground starts from the plain one and changes a single role.
 */
#include "qt/game_look.h"

#include <QApplication>
#include <QStyle>

namespace tavlora::qt {

QPalette fixedPalette() {
    QPalette colours = QApplication::style()->standardPalette();
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = static_cast<QPalette::ColorGroup>(group);
            const auto r = static_cast<QPalette::ColorRole>(role);
            // Set each role explicitly, so that none is taken from the desktop's palette.
            colours.setBrush(g, r, colours.brush(g, r));
        }
    }
    for (const QPalette::ColorRole text :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        // The disabled group is left out, so disabled text keeps the style's own colour.
        colours.setColor(QPalette::Active, text, colourOf(game::layout::kTextColour));
        colours.setColor(QPalette::Inactive, text, colourOf(game::layout::kTextColour));
    }
    return colours;
}

QPalette fixedPalette(const QColor& ground) {
    QPalette colours = fixedPalette();
    // Given no group, setColor covers active, inactive and disabled alike.
    colours.setColor(QPalette::Window, ground);
    return colours;
}

}  // namespace tavlora::qt
