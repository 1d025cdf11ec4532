#include "OrganizingQuestion.h"

#include "MessageParts.h"

int Ask(QWidget *owner, const char *name, const QString &title, TMsgDlgType type, const QStringList &lines,
    TBtnSystemSet buttons, const QVariantList &values, const QStringList &ownButtons)
{
    TExtDialog dialog(owner);
    dialog.setObjectName(QString::fromLatin1(name));
    dialog.Title = title;
    dialog.DialogType = type;
    dialog.Info = lines;
    if (ownButtons.isEmpty()) {
        dialog.SetBtnSystem(buttons);
    } else {
        SetOwnButtons(&dialog, ownButtons);
        dialog.ShowAccelChar = false;
    }
    return values.isEmpty() ? dialog.Execute() : dialog.ExecuteFmt(values);
}
