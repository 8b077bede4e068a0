// Runs every UI test class in one application, on whichever platform QT_QPA_PLATFORM names.

#include <QApplication>
#include <QtTest>

#include "high_score_window_test.h"
#include "layout_test.h"
#include "main_window_test.h"
#include "play_test.h"
#include "table_environment_test.h"
#include "ui_test_support.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavlora"));
    // Started before the first test class, so that it guards all of them.
    tavlora::ui::testing::startModalWatchdog();
    // qExec returns the number of failed tests. Adding these up lets the later classes run after a
    // failure.
    int failed = 0;
    {
        // Each test object has a block of its own and is gone before the next class starts.
        tavlora::ui::testing::MainWindowTest test;
        failed += QTest::qExec(&test, argc, argv);
    }
    {
        tavlora::ui::testing::PlayTest test;
        failed += QTest::qExec(&test, argc, argv);
    }
    {
        tavlora::ui::testing::HighScoreWindowTest test;
        failed += QTest::qExec(&test, argc, argv);
    }
    {
        tavlora::ui::testing::TableEnvironmentTest test;
        failed += QTest::qExec(&test, argc, argv);
    }
    {
        tavlora::ui::testing::LayoutTest test;
        failed += QTest::qExec(&test, argc, argv);
    }
    // Not the sum itself: Unix keeps only the low eight bits of an exit status, so 256 failures
    // would look like success.
    return failed == 0 ? 0 : 1;
}
