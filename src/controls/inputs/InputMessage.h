#pragma once

#include <QString>

#include <functional>

class QWidget;

// The one way the inputs tell the user that a value was refused. It goes
// through the message box's seam, so tests read its exact text.
void ShowInputError(QWidget *owner, const QString &text);

// Until the message box is available the message goes to this hook when one
// is set (tests), else to a plain warning box.
void SetInputErrorHook(std::function<void(QWidget *owner, const QString &text)> hook);
