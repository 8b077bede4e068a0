#pragma once

#include <QString>

class QWidget;

namespace tavlora::qt {

// The game's modal questions and messages, behind one seam so that tests can answer them.
class Prompts {
public:
    virtual ~Prompts() = default;
    // The name prompt: title "NAME", "Enter your name :", default "anonymous". A cancelled
    // prompt gives the empty text.
    virtual QString askName(QWidget* parent) = 0;
    // A message box titled "Tavlora" with one OK button and no icon, showing text as plain text.
    virtual void showHelp(QWidget* parent, const QString& text) = 0;
    // A message box titled "Tavlora" that says what went wrong, as plain text.
    virtual void showProblem(QWidget* parent, const QString& text) = 0;
    // The same with Retry and Cancel, for a failure that may pass: true for Retry.
    virtual bool askRetry(QWidget* parent, const QString& text) = 0;
};

// The real dialogs.
class DialogPrompts : public Prompts {
public:
    QString askName(QWidget* parent) override;
    void showHelp(QWidget* parent, const QString& text) override;
    void showProblem(QWidget* parent, const QString& text) override;
    bool askRetry(QWidget* parent, const QString& text) override;
};

}  // namespace tavlora::qt
