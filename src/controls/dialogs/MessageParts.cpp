/*
 * Makes message boxes in one call by filling in a TExtDialog, which the owner widget then deletes
 * as its parent.
 */
#include "MessageParts.h"

TExtDialog *MakeMessage(QWidget *owner, const char *name, const QString &title, TMsgDlgType type,
    const QStringList &lines, TBtnSystemSet buttons)
{
    auto *dialog = new TExtDialog(owner);
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->Title = title;
    dialog->DialogType = type;
    dialog->Info = lines;
    dialog->SetBtnSystem(buttons);
    return dialog;
}

TExtDialog *MakeMessage(QWidget *owner, const char *name, const QString &title, TMsgDlgType type,
    const QStringList &lines, const QStringList &ownButtons)
{
    TExtDialog *dialog = MakeMessage(owner, name, title, type, lines);
    SetOwnButtons(dialog, ownButtons);
    return dialog;
}

void SetOwnButtons(TExtDialog *dialog, const QStringList &captions)
{
    // While loading, SetBtnSystem accepts an empty set; otherwise it would put OK back, since no
    // own button may exist yet at that point.
    dialog->SetLoading(true);
    dialog->SetBtnSystem({});
    for (const QString &caption : captions)
        dialog->AddButton(caption, false, -1, -1);
    dialog->SetLoading(false);
}
