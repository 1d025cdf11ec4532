/*
 * Builds a fresh error dialog with a single OK button for one text and runs it through Execute().
 */
#include "InputMessage.h"

#include "TExtDialog.h"

void ShowInputError(QWidget *owner, const QString &text)
{
    TExtDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("MsgInputError"));
    dialog.DialogType = mtError;
    dialog.SetBtnSystem({ mbOK });
    dialog.Info = QStringList { text };
    // The input has beeped already.
    dialog.Sound = false;
    dialog.Execute();
}
