/*
 * Checks the high-score window and the file behind it: what the rows show, when a name is asked
 * for, where an entry lands and what survives a fault. A test prepares the table in its own
 * program folder, scripts the prompts, and then opens the window from the menu, through enterTime
 * or by finishing a game. The window is modal, so whatever has to read or close it is set up
 * before the call that opens it. Stored results are compared byte by byte with a table built from
 * the earlier bytes, with records 90 bytes apart and 45 bytes of name and time in each.
 */
#include "table_window_test.h"
#include "game_seam.h"

#include <QInputDialog>

#include <sys/stat.h>
#include <QLineEdit>
#include <QtTest>

#include "file_size_limit.h"
#include "qt/board_view.h"
#include "qt_test_support.h"
#include "scores/high_score_file.h"
#include "timetext/time_text.h"

namespace tavlora::qt::testing {

namespace {

// Gives the 45 stored bytes of an entry, 20 of name and 25 of time, so the result can replace a
// record in a table string without shifting what follows.
std::string record(const std::string& name, const std::string& score) {
    return scores::HighScoreRecord(name, score).bytes();
}

// The texts the window shows, row by row: name, then time.
QStringList rowsOf(const TableWindow& table) {
    QStringList rows;
    for (int row = 1; row <= 5; ++row) {
        // The bar separates name from time, so a test can compare a row as one string or cut the
        // name out again. It works as long as the test names hold no bar themselves.
        rows << nameBox(table, row)->text() + "|" + timeBox(table, row)->text();
    }
    return rows;
}

// Opens the table as the finish of a qualifying game does: clock stopped, gametime set.
QStringList enterTime(GameWindow& window, std::int32_t gametime) {
    // Expects the clock to be stopped: with a game running the window only lists, whatever the
    // gametime. The returned list stays empty when no table window came.
    game::GameSeam::setGametime(window.game(), gametime);
    QStringList shown;
    // The watch has to exist before showHighScores, which returns only after the table has been
    // shown and closed. It writes to the local list by reference, so it must not outlive this
    // function; the QPointer turns null if the timer is already gone, which makes the delete below
    // harmless in both cases.
    const QPointer<QTimer> watch =
        whenHighScoreSettles([&](TableWindow& table) { shown = rowsOf(table); });
    window.game().showHighScores();
    delete watch;  // no table window came (the table could not be read)
    return shown;
}

}  // namespace

void TableWindowTest::showsTheNamesWithoutTheirFillAndTheTimesAtFullWidth() {
    ProgramFolder folder;
    ScriptedPrompts prompts;
    GameWindow window(folder.path(), prompts);
    QStringList shown;
    // The visitor runs while the modal window is open, so the texts are copied out here for the
    // checks that follow the trigger.
    whenHighScoreSettles([&](TableWindow& table) {
        shown = rowsOf(table);
        QCOMPARE(table.windowTitle(), QStringLiteral("High Scores"));
        QVERIFY(table.isModal());
        for (int row = 1; row <= 5; ++row) {
            QVERIFY(nameBox(table, row)->isReadOnly());
            QCOMPARE(nameBox(table, row)->maxLength(), 20);
            QCOMPARE(timeBox(table, row)->maxLength(), 25);
            QCOMPARE(rowLabel(table, row)->text(), QStringLiteral("%1.").arg(row));
        }
        QCOMPARE(okButton(table)->text(), QStringLiteral("OK"));
    });
    menuItem(window, "mnuHighScores")->trigger();
    QCOMPARE(shown.size(), 5);
    // The name has lost its trailing blanks, but the time keeps its stored width: "1 min 0 sec" is
    // 11 characters, followed by 14 blanks to make 25.
    QCOMPARE(shown[0], QStringLiteral("Ivy Quickhands|1 min 0 sec              "));
    QCOMPARE(shown[4], QStringLiteral("Pia Wanderer|5 min 0 sec              "));
    QCOMPARE(prompts.namePrompts, 0);
}

// Twelve seconds would beat the 1 min 0 sec at the top of the starting table, so it is the running
// game that keeps the menu from asking for a name. The one tick made behind the window takes the
// count from 12 to 13, and the clock must still be active afterwards.
void TableWindowTest::listsOnlyWhileAGameRuns() {
    ProgramFolder folder;
    ScriptedPrompts prompts;
    GameWindow window(folder.path(), prompts);
    const std::string before = folder.tableBytes();
    window.game().newGame();
    game::GameSeam::setGametime(window.game(), 12);
    int ticksWhileOpen = 0;
    whenHighScoreSettles([&](TableWindow&) {
        window.game().tick();  // the clock keeps counting behind the window
        ticksWhileOpen = window.game().gametime();
    });
    menuItem(window, "mnuHighScores")->trigger();
    QCOMPARE(prompts.namePrompts, 0);
    QCOMPARE(ticksWhileOpen, 13);
    QVERIFY(clockOf(window)->isActive());
    QCOMPARE(folder.tableBytes(), before);
}

// A tie goes below the entry that was there first: 10 seconds against a stored 10 takes place 2,
// and 40 against a stored 40 takes place 5, the same place as 45.
void TableWindowTest::entryGoesToItsPlace_data() {
    QTest::addColumn<int>("time");
    QTest::addColumn<int>("place");
    QTest::newRow("below all") << 5 << 1;
    QTest::newRow("tie with first") << 10 << 2;
    QTest::newRow("tie with third") << 30 << 4;
    QTest::newRow("between fourth and fifth") << 45 << 5;
    QTest::newRow("tie with fourth") << 40 << 5;
}

void TableWindowTest::entryGoesToItsPlace() {
    QFETCH(int, time);
    QFETCH(int, place);
    ProgramFolder folder;
    folder.writeTimes({10, 20, 30, 40, 50});
    std::string before = folder.tableBytes();
    ScriptedPrompts prompts;
    prompts.names << QStringLiteral("newcomer");
    GameWindow window(folder.path(), prompts);
    const QStringList shown = enterTime(window, time);
    QCOMPARE(window.game().gametime(), 0);
    QCOMPARE(prompts.namePrompts, 1);

    const std::string entry = record("newcomer", timetext::formatSecondsIntoTime(time));
    // Builds the table the game should write. With time 10 and place 2, the loop copies record 4
    // to 5, 3 to 4 and 2 to 3, and the entry then goes in at byte 90. The copies read from the
    // untouched earlier bytes, so their order does not matter. Only the 45 bytes of name and time
    // move; the 45 after them in each 90 must stay where they were.
    std::string expected = before;
    for (int n = 5; n > place; --n) {  // the entries below move down; the fifth drops out
        expected.replace((n - 1) * 90, 45, before.substr((n - 2) * 90, 45));
    }
    expected.replace((place - 1) * 90, 45, entry);
    QCOMPARE(folder.tableBytes(), expected);
    // The row shows the name without its fill, while the time from byte 20 of the entry keeps its
    // full 25 characters.
    QCOMPARE(shown[place - 1], QString::fromStdString("newcomer|" + entry.substr(20)));
}

// A name is stored as exactly 20 bytes, one for each character: shorter names are filled with
// blanks, longer ones cut, and a character with no byte in the set becomes a question mark. So the
// 26 letters end at "t", and the four Hebrew letters become four marks. Cancelling and emptying
// the prompt both store 20 blanks. Tab and \x01 pass unchanged, but U+0085 does not.
void TableWindowTest::namesAreStoredAsTyped_data() {
    QTest::addColumn<QStringList>("answers");  // empty: the prompt is cancelled
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("cancelled") << QStringList{} << QByteArray(20, ' ') << QString();
    QTest::newRow("emptied") << QStringList{""} << QByteArray(20, ' ') << QString();
    QTest::newRow("long") << QStringList{"abcdefghijklmnopqrstuvwxyz"}
                          << QByteArray("abcdefghijklmnopqrst") << QString("abcdefghijklmnopqrst");
    QTest::newRow("markup") << QStringList{"<b>x</b>"} << QByteArray("<b>x</b>            ")
                            << QString("<b>x</b>");
    QTest::newRow("accents") << QStringList{QString::fromUtf8("Zoë Ærø")}
                             << QByteArray("Zo\xEB \xC6r\xF8             ")
                             << QString::fromUtf8("Zoë Ærø");
    QTest::newRow("right to left") << QStringList{QString::fromUtf8("שלום abc")}
                                   << QByteArray("???? abc            ") << QString("???? abc");
    // The literals are split after \x01 because a hexadecimal escape takes in every hex digit that
    // follows, and the letter c is one.
    QTest::newRow("control characters") << QStringList{QString::fromUtf8("a\tb\x01"
                                                                         "c\u0085")}
                                        << QByteArray(
                                               "a\tb\x01"
                                               "c?              ")
                                        << QString::fromUtf8(
                                               "a\tb\x01"
                                               "c?");
    QTest::newRow("outside the set") << QStringList{QString::fromUtf8("Łukasz 日本")}
                                     << QByteArray("?ukasz ??           ") << QString("?ukasz ??");
}

void TableWindowTest::namesAreStoredAsTyped() {
    QFETCH(QStringList, answers);
    QFETCH(QByteArray, stored);
    QFETCH(QString, shown);
    ProgramFolder folder;
    ScriptedPrompts prompts;
    prompts.names = answers;
    GameWindow window(folder.path(), prompts);
    // Three seconds takes first place in the starting table, so the new name is in bytes 0 to 19
    // and in the first row.
    const QStringList rows = enterTime(window, 3);
    QCOMPARE(QByteArray::fromStdString(folder.tableBytes().substr(0, 20)), stored);
    QCOMPARE(rows[0].section('|', 0, 0), shown);
}

// Recording an entry sets the gametime back to 0, so opening the table again must neither ask for
// a name nor write the same time a second time.
void TableWindowTest::afterAnEntryTheMenuOnlyLists() {
    ProgramFolder folder;
    ScriptedPrompts prompts;
    prompts.names << QStringLiteral("once");
    GameWindow window(folder.path(), prompts);
    (void)enterTime(window, 9);
    const std::string after = folder.tableBytes();
    whenHighScoreSettles([](TableWindow&) {});
    menuItem(window, "mnuHighScores")->trigger();
    QCOMPARE(prompts.namePrompts, 1);
    QCOMPARE(folder.tableBytes(), after);
}

void TableWindowTest::unconvertibleTimeWhileRankingWritesNothing() {
    ProgramFolder folder;
    folder.writeTimes({10, 20, 30, 40, 50});
    std::string bytes = folder.tableBytes();
    // Puts a time without a number in place 3: byte 2 * 90 + 20 = 200, with 3 letters and 22
    // blanks filling the 25-byte field. The 5 seconds entered below would rank first, above the
    // damaged place, and is refused all the same.
    bytes.replace(2 * 90 + 20, 25, std::string("sec") + std::string(22, ' '));
    folder.writeTable(bytes);
    ScriptedPrompts prompts;
    prompts.names << QStringLiteral("fast");
    GameWindow window(folder.path(), prompts);
    (void)enterTime(window, 5);
    QCOMPARE(prompts.problems.size(), 1);
    QVERIFY2(
        prompts.problems[0].contains(QStringLiteral("the time in place 3, \"sec\", is not a time")),
        qPrintable(prompts.problems[0]));
    QCOMPARE(folder.tableBytes(), bytes);
    QCOMPARE(window.game().gametime(), 0);
}

// Plays a whole game with the real dialogs. The key that solves the board does not return until
// the name prompt and the table are closed, so a polling timer started beforehand answers them
// from inside their event loops.
void TableWindowTest::wholeGameFromNewGameToTheTable() {
    ProgramFolder folder;
    const std::string before = folder.tableBytes();
    DialogPrompts prompts;  // the real name prompt, typed into
    GameWindow window(folder.path(), prompts);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    menuItem(window, "mnuNewgame")->trigger();
    // Ticks made by hand give the game its 42 seconds without waiting for them. That beats the 1
    // min 0 sec in first place, so a name will be asked for.
    for (int tick = 0; tick < 42; ++tick) {
        window.game().tick();
    }

    bool asked = false;
    QStringList shown;
    auto* poll = new QTimer(&window);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // The prompt may still be open at a later poll, so the flag makes sure the name is typed
        // only once.
        if (auto* prompt = qobject_cast<QInputDialog*>(modal); prompt != nullptr && !asked) {
            asked = true;
            QCOMPARE(prompt->windowTitle(), QStringLiteral("NAME"));
            QCOMPARE(prompt->labelText(), QStringLiteral("Enter your name :"));
            QCOMPARE(prompt->textValue(), QStringLiteral("anonymous"));
            auto* field = prompt->findChild<QLineEdit*>();
            // Typing over the selection replaces the suggested "anonymous"; without it the new
            // letters would be added to that text.
            field->selectAll();
            QTest::keyClicks(field, QStringLiteral("Ada Lovelace"));
            QTest::keyClick(field, Qt::Key_Return);
        } else if (auto* table = qobject_cast<TableWindow*>(modal);
                   table != nullptr && table->waiting()) {
            // Polling ends before OK is clicked, since nothing is left to answer. The rows are
            // read first, while the window is still open.
            poll->stop();
            shown = rowsOf(*table);
            okButton(*table)->click();
        }
    });
    poll->start();

    // Undoing the shuffle solves the board; it may come home before the last key when the
    // shuffle passed through the home layout on its way.
    for (const int key : solvingKeys(1)) {
        // A stopped clock means the board is already solved and the finish has run, so the
        // remaining keys are not sent.
        if (!clockOf(window)->isActive()) {
            break;
        }
        QTest::keyClick(&window, static_cast<Qt::Key>(key));
    }
    QVERIFY(asked);
    QVERIFY(!clockOf(window)->isActive());
    QVERIFY(window.game().board().checkFinished());
    // The label keeps the final time on show although the count behind it is already back at 0.
    QCOMPARE(label(window, "lblTime")->text(), QStringLiteral("42 sec"));
    QCOMPARE(window.game().gametime(), 0);
    QCOMPARE(label(window, "lblComment")->text(),
             QStringLiteral("Press File then New Game to start another game."));

    // The winner takes record 1 and the four entries that were in places 1 to 4 move down one, so
    // the fifth drops out.
    std::string expected = before;
    expected.replace(0, 45, record("Ada Lovelace", "42 sec"));
    for (int n = 2; n <= 5; ++n) {
        expected.replace((n - 1) * 90, 45, before.substr((n - 2) * 90, 45));
    }
    QCOMPARE(folder.tableBytes(), expected);
    QCOMPARE(shown[0], QStringLiteral("Ada Lovelace|42 sec                   "));
}

void TableWindowTest::missingOrEmptyTableIsMadeAnewAndShown() {
    ProgramFolder folder;
    const std::string shipped = folder.tableBytes();
    ScriptedPrompts prompts;
    GameWindow window(folder.path(), prompts);
    // The first pass removes the folder with the table in it, the second leaves a file of 0 bytes.
    // Both count as no table at all: the game writes the starting table again, byte for byte, and
    // reports nothing. A file cut at 100 bytes is treated differently, as a damaged table.
    for (const bool folderToo : {true, false}) {
        if (folderToo) {
            std::filesystem::remove_all(folder.table().parent_path());
        } else {
            folder.writeTable("");
        }
        QStringList shown;
        whenHighScoreSettles([&](TableWindow& table) { shown = rowsOf(table); });
        menuItem(window, "mnuHighScores")->trigger();
        QVERIFY(prompts.problems.isEmpty());
        QCOMPARE(shown[0], QStringLiteral("Ivy Quickhands|1 min 0 sec              "));
        QCOMPARE(folder.tableBytes(), shipped);
    }
}

// A table the game cannot use, each fault in turn: told once when the table is shown, once at a
// finish (the game ends, asks nothing, records nothing) and once when the table window is given a
// time; the fault is left as it was.
enum class TableFault { Short, FolderIsAFile, FolderInPlace, NamedPipe };

void TableWindowTest::aTableTheGameCannotUseIsToldEachTime_data() {
    QTest::addColumn<TableFault>("fault");
    QTest::addColumn<QString>("whenShown");
    QTest::addColumn<QString>("atTheFinish");
    // Of the faults, only the short table is worded differently in the two cases. At 100 bytes,
    // listing gets through record 1 and breaks off in record 2, which spans bytes 90 to 135, while
    // a finish looks at record 5 first.
    QTest::newRow("a short table") << TableFault::Short << "record 2"
                                   << "record 5";
    QTest::newRow("a file where its folder goes")
        << TableFault::FolderIsAFile << "Could not make a fresh high-score file"
        << "Could not make a fresh high-score file";
    QTest::newRow("a folder in its place")
        << TableFault::FolderInPlace << "it is a folder where the table's file should be"
        << "it is a folder where the table's file should be";
    QTest::newRow("a named pipe in its place")
        << TableFault::NamedPipe << "it is a named pipe where the table's file should be"
        << "it is a named pipe where the table's file should be";
}

// One game meets the same fault three times, and the list of problems must grow by exactly one
// each time. The window counter lives through all three, so its last check covers the finish and
// the direct call as well as the menu.
void TableWindowTest::aTableTheGameCannotUseIsToldEachTime() {
    QFETCH(TableFault, fault);
    QFETCH(QString, whenShown);
    QFETCH(QString, atTheFinish);
    RunningGame game;
    const std::filesystem::path table = game.folder.table();
    switch (fault) {
        case TableFault::Short:
            game.folder.writeTable(game.folder.tableBytes().substr(0, 100));
            break;
        case TableFault::FolderIsAFile:
            std::filesystem::remove_all(table.parent_path());
            tavlora::testing::writeBytes(table.parent_path(), "not a folder");
            break;
        case TableFault::FolderInPlace:
            std::filesystem::remove(table);
            std::filesystem::create_directory(table);
            break;
        case TableFault::NamedPipe:
            std::filesystem::remove(table);
            QCOMPARE(::mkfifo(table.c_str(), 0644), 0);
            break;
    }
    // Describes what stands at the faulty place, so the end can be compared with the start. Where
    // the folder is a file, that place is the parent path. The type is taken without following
    // links, and bytes are read only from a regular file: opening a named pipe to read would block
    // until something opened it for writing.
    const auto standing = [&] {
        const std::filesystem::path at =
            fault == TableFault::FolderIsAFile ? table.parent_path() : table;
        std::error_code error;
        const auto type = std::filesystem::symlink_status(at, error).type();
        return std::pair(type, type == std::filesystem::file_type::regular
                                   ? tavlora::testing::readBytes(at)
                                   : std::string());
    };
    const auto before = standing();
    auto& problems = game.prompts.problems;
    const QString path = QString::fromStdString(table.string());

    const TableWindowsShown windows;
    menuItem(game.window, "mnuHighScores")->trigger();
    QCOMPARE(problems.size(), 1);
    QVERIFY2(problems[0].contains(whenShown), qPrintable(problems[0]));
    QVERIFY2(problems[0].contains(path), qPrintable(problems[0]));
    // The message alone, over the game window: no table window with empty rows.
    QCOMPARE(windows.count(), 0);
    // The message belongs to the game window, as there is no table window it could stand over.
    QCOMPARE(game.prompts.parents.back(), &game.window);

    // A finish: the game ends and says why, and asks for no name.
    game.arrange({"right"});
    game::GameSeam::setGametime(game.window.game(), 3);
    pressKey(&game.window, Qt::Key_Left);
    QCOMPARE(problems.size(), 2);
    QVERIFY2(problems[1].contains(atTheFinish), qPrintable(problems[1]));
    QVERIFY2(problems[1].contains(QStringLiteral("not recorded")), qPrintable(problems[1]));
    QVERIFY(!clockOf(game.window)->isActive());
    QCOMPARE(game.window.game().gametime(), 0);
    QCOMPARE(label(game.window, "lblComment")->text(),
             QStringLiteral("Press File then New Game to start another game."));

    // The table window given a time: said once, nothing written, never asked.
    QVERIFY(enterTime(game.window, 4).isEmpty());
    QCOMPARE(problems.size(), 3);
    QVERIFY2(problems[2].contains(QStringLiteral("not recorded")), qPrintable(problems[2]));
    QCOMPARE(game.prompts.namePrompts, 0);
    QCOMPARE(game.window.game().gametime(), 0);
    QVERIFY(standing() == before);
    QCOMPARE(windows.count(), 0);
}

// Fifteen seconds goes to place 2, so records 2 to 5 all have to change. Record 5 spans bytes 360
// to 405 and crosses the limit of 400, so the write fails near its end. The file must still match
// the earlier bytes in full, with none of the moved records left behind.
void TableWindowTest::failedWriteIsReportedAndLosesNothing() {
    ProgramFolder folder;
    folder.writeTimes({10, 20, 30, 40, 50});
    const std::string before = folder.tableBytes();
    ScriptedPrompts prompts;
    prompts.names << QStringLiteral("unlucky");
    GameWindow window(folder.path(), prompts);
    // Past byte 400 nothing can be written, as on a disk that is full: record 5 breaks off.
    {
        // The limit holds only inside this block, so the checks below run without it.
        const tavlora::testing::FileSizeLimit limit(400);
        (void)enterTime(window, 15);
    }
    QCOMPARE(prompts.problems.size(), 1);
    QVERIFY2(prompts.problems[0].contains(QStringLiteral("was not recorded")),
             qPrintable(prompts.problems[0]));
    QVERIFY(prompts.problems[0].contains(QString::fromStdString(folder.table().string())));
    QCOMPARE(folder.tableBytes(), before);
    QCOMPARE(window.game().gametime(), 0);
}

void TableWindowTest::anyBytesAreShownAndMoveDownUnchanged() {
    ProgramFolder folder;
    folder.writeTimes({10, 20, 30, 40, 50});
    std::string bytes = folder.tableBytes();
    for (int i = 0; i < 256; ++i) {  // every byte value, in the names and the times' tails
        const int record = i / 64;
        const int at = record * 90 + (i % 64 < 20 ? i % 64 : 20 + 8 + (i % 64 - 20) % 17);
        bytes[static_cast<std::size_t>(at)] = static_cast<char>(i);
    }
    for (int record = 0; record < 5; ++record) {  // keep each time readable: "N0 sec" + blank
        bytes.replace(record * 90 + 20, 8, std::to_string(record + 1) + "0 sec  ");
    }
    folder.writeTable(bytes);
    ScriptedPrompts prompts;
    prompts.names << QStringLiteral("first");
    GameWindow window(folder.path(), prompts);
    const QStringList shown = enterTime(window, 5);
    QCOMPARE(prompts.problems, QStringList{});
    QCOMPARE(shown.size(), 5);
    const std::string after = folder.tableBytes();
    // Each old record, readable text or not, must turn up one place lower with its 45 bytes
    // unchanged: the first from byte 0 to 90, the fourth from 270 to 360.
    for (int n = 2; n <= 5; ++n) {
        QCOMPARE(after.substr((n - 1) * 90, 45), bytes.substr((n - 2) * 90, 45));
    }
    // The second row is the old first record, whose name is now the byte values 0 to 19. None of
    // them is a blank, so nothing is trimmed: 20 characters of name, the bar and 25 of time make
    // 46.
    QCOMPARE(shown[1].size(), 20 + 1 + 25);  // one character a byte
}

// The 15 seconds ranks second when the prompt opens, but the table written while the name is typed
// holds 1 to 5 seconds and leaves it no place. The entry has to be judged against the file as it
// is at the moment of writing, or it would push out a better time.
void TableWindowTest::anotherCopyFillingTheTableMeanwhileIsReported() {
    ProgramFolder folder;
    folder.writeTimes({10, 20, 30, 40, 50});
    ScriptedPrompts prompts;
    prompts.names << QStringLiteral("slowpoke");
    prompts.whileAsking = [&] { folder.writeTimes({1, 2, 3, 4, 5}); };  // the other copy
    GameWindow window(folder.path(), prompts);
    // A second program folder, gone again when the lambda returns, supplies the bytes the other
    // copy's table should have.
    const std::string better = [&] {
        ProgramFolder other;
        other.writeTimes({1, 2, 3, 4, 5});
        return other.tableBytes();
    }();
    QStringList shown;
    game::GameSeam::setGametime(window.game(), 15);
    whenHighScoreSettles([&](TableWindow& table) { shown = rowsOf(table); });
    window.game().showHighScores();
    QCOMPARE(prompts.problems.size(), 1);
    QVERIFY2(prompts.problems[0].contains(QStringLiteral("changed while you typed")),
             qPrintable(prompts.problems[0]));
    QCOMPARE(folder.tableBytes(), better);
    // The window shows the other copy's times, not the rows read before the prompt.
    QCOMPARE(shown[0], QStringLiteral("holder 1|1 sec                    "));
}

}  // namespace tavlora::qt::testing
