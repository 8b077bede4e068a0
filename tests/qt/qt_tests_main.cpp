// Runs every UI test class in one application, on whichever platform QT_QPA_PLATFORM names.
// TAVLORA_UI_CLASS, when set, names the one class to run (the scaled-screen runs use it).

#include <QApplication>
#include <QtTest>

#include <memory>

#include "every_player_test.h"
#include "layout_test.h"
#include "main_window_test.h"
#include "play_test.h"
#include "qt/application.h"
#include "qt_test_support.h"
#include "table_environment_test.h"
#include "table_window_test.h"

namespace {

using namespace tavlora::qt::testing;

int classesRun = 0;

template <typename Test>
int run(int argc, char* argv[]) {
    const QByteArray only = qgetenv("TAVLORA_UI_CLASS");
    Test test;
    if (!only.isEmpty() && only != test.metaObject()->className() &&
        !QByteArray(test.metaObject()->className()).endsWith("::" + only)) {
        return 0;
    }
    ++classesRun;
    return QTest::qExec(&test, argc, argv);
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    tavlora::qt::setUpApplication();  // as the game sets itself up
    startModalWatchdog();
    int failed = 0;
    failed += run<MainWindowTest>(argc, argv);
    failed += run<PlayTest>(argc, argv);
    failed += run<TableWindowTest>(argc, argv);
    failed += run<TableEnvironmentTest>(argc, argv);
    failed += run<EveryPlayerTest>(argc, argv);
    failed += run<LayoutTest>(argc, argv);
    if (classesRun == 0) {
        qCritical("no UI test class is named %s", qgetenv("TAVLORA_UI_CLASS").constData());
        return 1;
    }
    return failed == 0 ? 0 : 1;
}
