#pragma once

#include "TExtDialog.h"

#include <QString>
#include <QStringList>

class QWidget;

// A window's message boxes are components of its form, made once with the
// form, as a designer would place them.
TExtDialog *MakeMessage(QWidget *owner, const char *name, const QString &title, TMsgDlgType type,
    const QStringList &lines, TBtnSystemSet buttons = { mbOK });
// A message box with buttons of its own instead of the standard ones; the
// result is the button's position counted from 1.
TExtDialog *MakeMessage(QWidget *owner, const char *name, const QString &title, TMsgDlgType type,
    const QStringList &lines, const QStringList &ownButtons);
// Puts buttons of its own in place of a message box's standard ones.
void SetOwnButtons(TExtDialog *dialog, const QStringList &captions);
