#pragma once

#include <QObject>

namespace tavlora::qt::testing {

// The table in a hostile place, as the player meets it in the windows: another program holding
// it locked, something other than a file in its place, a short file, a time that cannot be
// recorded found before the name is asked.
class TableEnvironmentTest : public QObject {
    Q_OBJECT
private slots:
    void aLockedTableKeepsTheWindowAliveAndIsReported();
    void aLockAtTheFinishOffersRetryThenRecords();
    void theTypedEntryIsKeptWhileAnotherProgramHoldsTheTable();
    void cancelAtALockedTableRecordsNothing();
    void cancelAtTheInsertionKeepsTheStoredTableOnShow();
    void shortTablesNameTheByteTheyEndAt_data();
    void shortTablesNameTheByteTheyEndAt();
    void aTimeThatCannotBeRecordedIsToldBeforeTheName_data();
    void aTimeThatCannotBeRecordedIsToldBeforeTheName();
};

}  // namespace tavlora::qt::testing
