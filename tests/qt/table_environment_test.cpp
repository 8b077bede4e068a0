/*
 * Drives the game window against a high-score table that is locked by another program, cut short
 * or holding an unreadable time, and checks what the player is told and which bytes stay on disk.
 * A finish is staged by arranging a board one key from solved and setting the game time directly;
 * the key press then runs the finish through to its end. Answers and callbacks for the scripted
 * prompts go in before that action, and the recorded texts and counts are read after it. The
 * offsets follow one layout: records start 90 bytes apart, each with 20 bytes of name and 25 of
 * time.
 */
#include "table_environment_test.h"
#include "game_seam.h"

#include <sys/stat.h>

#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "other_program.h"
#include "qt_test_support.h"

namespace tavlora::qt::testing {

namespace {

using tavlora::testing::LockHolder;

const QString kFinishedText = QStringLiteral("Press File then New Game to start another game.");

// A game one Left press from solved, with a time that beats every stored one.
void arrangeAFastFinish(RunningGame& game) {
    // The times go in before the key is pressed because the finish ranks against the file as it
    // then stands: 5 seconds beats the 10 in first place.
    game.folder.writeTimes({10, 20, 30, 40, 50});
    game.arrange({"right"});
    game::GameSeam::setGametime(game.window.game(), 5);
}

// The end state of a finish that stores nothing. A failing check returns from this helper only,
// not from the calling test, so callers put it last, where no later step relies on its outcome.
void expectTheFinishRecordedNothing(RunningGame& game, const std::string& before) {
    QVERIFY(!clockOf(game.window)->isActive());
    QCOMPARE(game.window.game().gametime(), 0);
    QCOMPARE(label(game.window, "lblComment")->text(), kFinishedText);
    QCOMPARE(game.folder.tableBytes(), before);
}

}  // namespace

void TableEnvironmentTest::aLockedTableKeepsTheWindowAliveAndIsReported() {
    ProgramFolder folder;
    ScriptedPrompts prompts;
    GameWindow window(folder.path(), prompts);
    window.show();
    const LockHolder other(folder.table(), true);
    // Timers fire and the window paints while the game waits for the lock.
    int ticksWhileWaiting = 0;
    QTimer ticker;
    ticker.setInterval(50);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        // Ticks stop counting at the first problem told, so timer events after the wait cannot
        // make up the number.
        if (prompts.problems.isEmpty()) {
            ++ticksWhileWaiting;
        }
    });
    ticker.start();
    QElapsedTimer waited;
    waited.start();
    const TableWindowsShown windows;
    menuItem(window, "mnuHighScores")->trigger();
    // The table window opens only once the table is read: none stood empty during the wait.
    QCOMPARE(windows.count(), 0);
    QCOMPARE(prompts.problems.size(), 1);
    QVERIFY2(prompts.problems[0].contains(QStringLiteral("another program is using the "
                                                         "high-score table")),
             qPrintable(prompts.problems[0]));
    QVERIFY2(prompts.problems[0].contains(QString::fromStdString(folder.table().string())),
             qPrintable(prompts.problems[0]));
    QVERIFY(prompts.retryTexts.isEmpty());  // showing only: nothing to retry
    // A wait of 1900 ms has room for about 38 ticks of 50 ms. Asking for 10 leaves slack on a busy
    // machine but still fails if the event loop stands still.
    QVERIFY2(ticksWhileWaiting >= 10, qPrintable(QString::number(ticksWhileWaiting)));
    QVERIFY(waited.elapsed() >= 1900);
}

// The lock goes away inside the retry question, and the scripted answer is true, so the next
// attempt finds the table free. One retry, one name prompt and no problem show that the finish
// then carried on as usual.
void TableEnvironmentTest::aLockAtTheFinishOffersRetryThenRecords() {
    RunningGame game;
    arrangeAFastFinish(game);
    auto other = std::make_unique<LockHolder>(game.folder.table(), true);
    game.prompts.retries << true;
    game.prompts.whileAskingRetry = [&] { other.reset(); };  // the other program is done
    game.prompts.names << QStringLiteral("patient");
    QStringList shown;
    whenHighScoreSettles([&](TableWindow& table) { shown << nameBox(table, 1)->text(); });
    pressKey(&game.window, Qt::Key_Left);
    QCOMPARE(game.prompts.retryTexts.size(), 1);
    QVERIFY2(game.prompts.retryTexts[0].contains(QStringLiteral("another program")),
             qPrintable(game.prompts.retryTexts[0]));
    QVERIFY(game.prompts.problems.isEmpty());
    QCOMPARE(game.prompts.namePrompts, 1);
    QCOMPARE(shown, QStringList{QStringLiteral("patient")});
    QCOMPARE(game.folder.tableBytes().substr(0, 7), std::string("patient"));
}

// Here the table is free when the finish ranks the time and locked once the name prompt is open,
// so it is the recording that has to wait.
void TableEnvironmentTest::theTypedEntryIsKeptWhileAnotherProgramHoldsTheTable() {
    RunningGame game;
    arrangeAFastFinish(game);
    std::unique_ptr<LockHolder> other;
    game.prompts.names << QStringLiteral("kept");
    game.prompts.whileAsking = [&] {  // another program takes the table while the name is typed
        other = std::make_unique<LockHolder>(game.folder.table(), false);
    };
    game.prompts.retries << true << true;
    game.prompts.whileAskingRetry = [&] {
        // The question's text is already in the list when this callback runs, so size 2 means the
        // second question. The first retry therefore still meets the lock, and the second finds it
        // gone.
        if (game.prompts.retryTexts.size() == 2) {
            other.reset();
        }
    };
    whenHighScoreSettles([](TableWindow&) {});
    pressKey(&game.window, Qt::Key_Left);
    QCOMPARE(game.prompts.namePrompts, 1);  // asked once: the entry waited in memory
    QCOMPARE(game.prompts.retryTexts.size(), 2);
    QVERIFY(game.prompts.problems.isEmpty());
    const std::string table = game.folder.tableBytes();
    // The name is filled with blanks to 20 bytes, here 4 letters and 16 blanks, so the time starts
    // at byte 20. The former first entry has moved down to record 2, which starts at byte 90.
    QCOMPARE(table.substr(0, 20), std::string("kept") + std::string(16, ' '));
    QCOMPARE(table.substr(20, 5), std::string("5 sec"));
    QCOMPARE(table.substr(90, 8), std::string("holder 1"));
}

// The lock is in place before the finish first reads the table, so Cancel ends it ahead of the
// name prompt.
void TableEnvironmentTest::cancelAtALockedTableRecordsNothing() {
    RunningGame game;
    arrangeAFastFinish(game);
    const std::string before = game.folder.tableBytes();
    const LockHolder other(game.folder.table(), true);
    const TableWindowsShown windows;
    pressKey(&game.window, Qt::Key_Left);  // no answers scripted: Cancel
    QCOMPARE(game.prompts.retryTexts.size(), 1);
    QVERIFY(game.prompts.problems.isEmpty());  // the player chose; no second message
    QCOMPARE(game.prompts.namePrompts, 0);
    // The table could not be read: no table window, so no empty rows.
    QCOMPARE(windows.count(), 0);
    expectTheFinishRecordedNothing(game, before);
}

// The table was read before the lock came, so there are rows to show after Cancel. All five are
// compared, so an unsaved "hasty" among them would fail the test.
void TableEnvironmentTest::cancelAtTheInsertionKeepsTheStoredTableOnShow() {
    RunningGame game;
    arrangeAFastFinish(game);
    const std::string before = game.folder.tableBytes();
    std::unique_ptr<LockHolder> other;
    game.prompts.names << QStringLiteral("hasty");
    game.prompts.whileAsking = [&] {  // another program takes the table while the name is typed
        other = std::make_unique<LockHolder>(game.folder.table(), true);
    };
    QStringList shown;
    whenHighScoreSettles([&](TableWindow& table) {
        for (int row = 1; row <= 5; ++row) {
            shown << nameBox(table, row)->text().trimmed();
        }
    });
    pressKey(&game.window, Qt::Key_Left);  // no answers scripted: Cancel at the insertion
    QCOMPARE(game.prompts.retryTexts.size(), 1);
    QCOMPARE(game.prompts.namePrompts, 1);
    // After Cancel the table stays on show as stored, never as empty boxes.
    QCOMPARE(shown, (QStringList{"holder 1", "holder 2", "holder 3", "holder 4", "holder 5"}));
    other.reset();
    expectTheFinishRecordedNothing(game, before);
}

// Listing reads from the first record and a finish starts at the fifth, so the same 200 bytes give
// different messages. Record 3 spans bytes 180 to 225 and record 5 spans 360 to 405: listing
// breaks off in record 3, while a finish already fails on record 5. At 400 bytes record 5 has
// begun but lacks its last 5 bytes.
void TableEnvironmentTest::shortTablesNameTheByteTheyEndAt_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("atTheFinish");
    QTest::addColumn<QString>("says");
    QTest::newRow("finish, 200 bytes") << 200 << true << "record 5 of the high-score file";
    QTest::newRow("finish, 200 bytes, its end")
        << 200 << true << "the file ends at byte 200, before the end of the record at byte 405";
    QTest::newRow("finish, 400 bytes")
        << 400 << true << "the file ends at byte 400, before the end of the record at byte 405";
    QTest::newRow("table, 200 bytes") << 200 << false << "record 3 of the high-score file";
    QTest::newRow("table, 200 bytes, its end")
        << 200 << false << "the file ends at byte 200, before the end of the record at byte 225";
}

void TableEnvironmentTest::shortTablesNameTheByteTheyEndAt() {
    QFETCH(int, size);
    QFETCH(bool, atTheFinish);
    QFETCH(QString, says);
    RunningGame game;
    game.folder.writeTable(game.folder.tableBytes().substr(0, static_cast<std::size_t>(size)));
    if (atTheFinish) {
        // The finish is staged by hand because arrangeAFastFinish would write a full table over
        // the shortened one.
        game.arrange({"right"});
        game::GameSeam::setGametime(game.window.game(), 5);
        pressKey(&game.window, Qt::Key_Left);
    } else {
        const TableWindowsShown windows;
        menuItem(game.window, "mnuHighScores")->trigger();
        QCOMPARE(windows.count(), 0);  // the message alone: no window of empty rows
    }
    QCOMPARE(game.prompts.problems.size(), 1);
    QVERIFY2(game.prompts.problems[0].contains(says), qPrintable(game.prompts.problems[0]));
}

void TableEnvironmentTest::aTimeThatCannotBeRecordedIsToldBeforeTheName_data() {
    QTest::addColumn<int>("record");
    for (int record = 1; record <= 4; ++record) {
        QTest::addRow("the time in place %d is no time", record) << record;
    }
}

// The time of 5 seconds would take first place whichever record is damaged, yet an unreadable time
// further down still stops the entry, before the player has typed a name for nothing.
void TableEnvironmentTest::aTimeThatCannotBeRecordedIsToldBeforeTheName() {
    QFETCH(int, record);
    RunningGame game;
    arrangeAFastFinish(game);
    std::string bytes = game.folder.tableBytes();
    // The replacement is as long as the field, 6 characters and 19 blanks making 25, so no later
    // record shifts. For record 3 it starts at 2 * 90 + 20 = 200.
    bytes.replace(static_cast<std::size_t>(record - 1) * 90 + 20, 25,
                  "7  sec" + std::string(19, ' '));
    game.folder.writeTable(bytes);
    whenHighScoreSettles([](TableWindow&) {});
    pressKey(&game.window, Qt::Key_Left);
    QCOMPARE(game.prompts.namePrompts, 0);
    QCOMPARE(game.prompts.problems.size(), 1);
    const QString& message = game.prompts.problems[0];
    // Only the start of the message is fixed here; what follows "Details: " may vary.
    QVERIFY2(message.startsWith(QStringLiteral("The high-score table %1 is damaged: the time in "
                                               "place %2, \"7  sec\", is not a time the game "
                                               "can read. Nothing was written to it. To "
                                               "record times in it again, put that time "
                                               "right, or remove the file and the game makes "
                                               "a fresh table.\n\nYour "
                                               "time was not recorded.\n\nDetails: ")
                                    .arg(QString::fromStdString(game.folder.table().string()))
                                    .arg(record)),
             qPrintable(message));
    expectTheFinishRecordedNothing(game, bytes);
}

}  // namespace tavlora::qt::testing
