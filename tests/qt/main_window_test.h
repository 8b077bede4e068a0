/*
 * Declares the window tests as private slots, which QtTest finds through the meta-object and runs
 * one by one.
 */
#pragma once

#include <QObject>

namespace tavlora::qt::testing {

// The game window: start-up, menus, help, exit, New Game and the clock.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls the slots in the order in which they are declared here, not in the order of
    // their definitions, and on the same object.
    void startsWithTheHomeLayoutAndNoGame();
    void menusAreExactlyAsDesigned();
    void theMenuBarsOverflowArrowsAreTheStylesOwn();
    void theWindowIconIsEachRenderingAsShipped();
    void keysDoNothingBeforeTheFirstGame();
    void helpShowsTheOverview();
    void helpThroughTheRealMessageBox();
    void exitEndsTheProgram();
    void closeBoxEndsTheProgram();
    void soundWaitsForTheFirstRequestAndBeepsWithoutItsFile();
    void aCopyWithoutItsSwishPluginBeeps();
    void newGameShufflesAndStartsTheClock();
    void newGameDuringAGameLeavesTheClockRunning();
    void clockTicksShowTheTimeText();
    void clockStopsCountingAtTheLargestCount();
};

}  // namespace tavlora::qt::testing
