/*
 * Fills a TExtDialog from the arguments, runs it once and returns its result.
 */
#include "OrganizingQuestion.h"

#include "MessageParts.h"
#include "TDMPiktogramme.h"

int Ask(QWidget *owner, const char *name, const QString &title, TMsgDlgType type, const QStringList &lines,
    TBtnSystemSet buttons, const QVariantList &values, const QStringList &ownButtons,
    const QList<int> &buttonImages)
{
    TExtDialog dialog(owner);
    dialog.setObjectName(QString::fromLatin1(name));
    dialog.Title = title;
    dialog.DialogType = type;
    dialog.Info = lines;
    if (ownButtons.isEmpty()) {
        dialog.SetBtnSystem(buttons);
    } else {
        // The buttons must exist before the loop below can give them images.
        SetOwnButtons(&dialog, ownButtons);
        dialog.ShowAccelChar = false;
        if (DMPiktogramme) {
            dialog.EnabledImages = ButtonImageList(&DMPiktogramme->ILPiktogramme);
            // Both lengths limit the loop: with two images for three buttons the third keeps the
            // index it had, and surplus images are ignored.
            for (qsizetype i = 0; i < buttonImages.size() && i < dialog.DlgButtons.size(); ++i)
                dialog.DlgButtons[i].EnabledIndex = buttonImages.at(i);
        }
    }
    return values.isEmpty() ? dialog.Execute() : dialog.ExecuteFmt(values);
}
