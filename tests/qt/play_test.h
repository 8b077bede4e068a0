/*
 * Each private slot is one test case that QTest::qExec finds through the meta-object and runs in
 * the order declared here, so a case needs no registration beyond its declaration and body. The
 * cases share no fields, and what they have in common has to come from the support helpers they
 * call.
 */
#pragma once

#include <QObject>

namespace tavlora::qt::testing {

// Keyboard and mouse play, the glides, the swish requests and the finish.
class PlayTest : public QObject {
    Q_OBJECT
private slots:
    void arrowsMoveTilesAsTheirWordsSay();
    void otherKeysSwishAndBlockedArrowsAreSilent();
    void modifiersChangeNothingAndRepeatsCount();
    void aKeyDuringAGlideCompletesItFirst();
    void keyStormEndsOnTheModelsBoard();
    void keysDuringTheShufflePlayTheNewGame();
    void keysWhileTheTableIsOpenDoNotReachTheBoard();
    void clickMovesTheTilesInLineTowardTheGap();
    void clicksDoNothingOutOfLineOrWithoutAGame();
    void aClickThatSolvesTheBoardFinishesTheGame();
    void solvedBoardFinishesOnAKeyThatMovesNothing();
    void finishWithoutABetterTimeOpensNothing();
    void finishAtZeroSecondsOnlyShowsTheTable();
    void finishSaysWhatFailedWhenRecordFiveCannotBeRead();
    void finishWithNoTableMakesAFreshOneAndGoesOn();
    void finishSaysWhatFailedWhenRecordFiveDoesNotConvert();
};

}  // namespace tavlora::qt::testing
