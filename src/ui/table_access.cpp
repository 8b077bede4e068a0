/*
 * Runs an access to the high-score table until it succeeds or is given up, and supplies the wait
 * that keeps the window alive while the table is locked.
 */
#include "ui/table_access.h"

#include <QEventLoop>
#include <QTimer>

#include "ui/game_files.h"
#include "ui/prompts.h"

namespace tavlora::ui {

scores::LockPatience windowKeptAlive() {
    return {std::chrono::milliseconds(2000), [](std::chrono::milliseconds pause) {
                QEventLoop wait;
                QTimer::singleShot(pause, &wait, &QEventLoop::quit);
                // Timers and painting go on in this inner loop; keys and clicks stay queued, so
                // the player cannot start something else in mid-access.
                wait.exec(QEventLoop::ExcludeUserInputEvents);
            }};
}

bool accessTable(QWidget* parent, Prompts& prompts, const std::function<void()>& access,
                 bool offerRetry, const QString& after) {
    using Step = scores::HighScoreFileError::Step;
    for (;;) {
        try {
            access();
            return true;
        } catch (const scores::HighScoreFileError& error) {
            const QString text = QString::fromStdString(error.what());
            // Only Busy with offerRetry leads to the question, whose text has its own ending in
            // place of after. Retry runs access again from its start.
            if (error.step() != Step::Busy || !offerRetry) {
                prompts.showProblem(parent, text + after);
                return false;
            }
            if (!prompts.askRetry(parent, text + QStringLiteral("\n\nChoose Retry once it is "
                                                                "done, or Cancel to leave your "
                                                                "time unrecorded."))) {
                return false;
            }
        }
    }
}

}  // namespace tavlora::ui
