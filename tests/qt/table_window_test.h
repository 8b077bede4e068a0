#pragma once

#include <QObject>

namespace tavlora::qt::testing {

// The table window: show-only and entry modes, the ranking, names, failures, and one whole game
// through the real dialogs.
class TableWindowTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheNamesWithoutTheirFillAndTheTimesAtFullWidth();
    void listsOnlyWhileAGameRuns();
    void entryGoesToItsPlace_data();
    void entryGoesToItsPlace();
    void namesAreStoredAsTyped_data();
    void namesAreStoredAsTyped();
    void afterAnEntryTheMenuOnlyLists();
    void unconvertibleTimeWhileRankingWritesNothing();
    void wholeGameFromNewGameToTheTable();
    void missingOrEmptyTableIsMadeAnewAndShown();
    void aTableTheGameCannotUseIsToldEachTime_data();
    void aTableTheGameCannotUseIsToldEachTime();
    void failedWriteIsReportedAndLosesNothing();
    void anyBytesAreShownAndMoveDownUnchanged();
    void anotherCopyFillingTheTableMeanwhileIsReported();
};

}  // namespace tavlora::qt::testing
