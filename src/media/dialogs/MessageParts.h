#pragma once

#include "TExtDialog.h"

#include <QString>
#include <QStringList>

class QWidget;

// The message boxes of the recording dialogs are components of their forms,
// made once with the form, as a designer would place them.
TExtDialog *MakeMessage(QWidget *owner, const char *name, const QString &title, TMsgDlgType type,
    const QStringList &lines, TBtnSystemSet buttons = { mbOK });
// A message box with buttons of its own instead of the standard ones; the
// result is the button's position counted from 1.
TExtDialog *MakeMessage(QWidget *owner, const char *name, const QString &title, TMsgDlgType type,
    const QStringList &lines, const QStringList &ownButtons);
