#pragma once

#include <QString>
#include <functional>

#include "scores/high_score_file.h"

class QWidget;

namespace tavlora::ui {

class Prompts;

// Closes a message about a time that could not be recorded.
inline const QString kNotRecorded = QStringLiteral("\n\nYour time was not recorded.");

// How the game waits for another program's lock on the table: about two seconds, the window
// kept painted and its clock and glides running (the player's input waits till after).
scores::LockPatience windowKeptAlive();

// One access to the table, run until it goes through or the player gives up. A failure is told:
// when another program holds the table and retry is offered, the player gets Retry (the access
// runs again) and Cancel; any other failure is a message, followed by after. True when the
// access went through.
bool accessTable(QWidget* parent, Prompts& prompts, const std::function<void()>& access,
                 bool offerRetry, const QString& after = {});

}  // namespace tavlora::ui
