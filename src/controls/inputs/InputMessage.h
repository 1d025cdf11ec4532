#pragma once

#include <QString>

class QWidget;

// The one way the inputs tell the user that a value was refused: the
// program's message box (an error, OK only), so tests answer it through the
// message box's seam and read its exact text. The input beeps itself.
void ShowInputError(QWidget *owner, const QString &text);
