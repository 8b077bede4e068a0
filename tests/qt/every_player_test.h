#pragma once

#include <QObject>

namespace tavlora::qt::testing {

// The game as players meet it who use the keyboard alone, a screen reader, a dark desktop or a
// scaled screen, and as the window manager sees its titles.
class EveryPlayerTest : public QObject {
    Q_OBJECT
private slots:
    void titlesAreBareAsTheXServerHoldsThem();
    void aWholeGameByKeyboardAlone();
    void anOpenMenuTakesTheArrowsNotTheBoard();
    void aTitleUnderThePointerLeavesTheKeysToTheBoard();
    void tilesAndTheEmptyCellAreNamedWhereTheyStand();
    void tableBoxesAreNamedAndReadOnly();
    void aDarkDesktopPaletteChangesNoPixel();
    void gridLinesShareOneDeviceWidth();
    void theBoardAtTwiceTheDensityIsTheLayoutScaled();
    void maximisingLeavesTheWindowAsDesigned();
};

}  // namespace tavlora::qt::testing
