/*
 * Lets the user pick a folder from a tree and, if the caller allows it, make a new sub-folder
 * there. VerzeichnisAuswaehlen builds the dialog, opens the tree with StartAt, runs it and reads
 * the result back from the tree. The tree holds the selection alone; no copy is kept in the
 * dialog. Its change callback and the methods that move it call UpdateCreate, so the new-folder
 * button follows the selection.
 */
#include "TDlgSelectDirectory.h"

#include "EventGuard.h"
#include "ExtInputQuery.h"
#include "FormHelpers.h"
#include "ImageButtonKinds.h"
#include "MessageParts.h"
#include "StringHelpers.h"
#include "TImgButton.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TDlgSelectDirectory::TDlgSelectDirectory(
    const QString &info, TDriveTypes driveTypes, bool allowCreate, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgSelectDirectory"));
    setWindowTitle(QStringLiteral("Verzeichnis auswählen ..."));

    LbInfo = new QLabel(info, this);
    LbInfo->setObjectName(QStringLiteral("LbInfo"));
    LbInfo->setWordWrap(true);
    // Keeps Qt from reading markup into the caller's text, such as a "<" in a folder name.
    LbInfo->setTextFormat(Qt::PlainText);
    DirTreeView1 = new TDirTreeView(this);
    DirTreeView1->setObjectName(QStringLiteral("DirTreeView1"));
    DirTreeView1->SetDriveTypes(driveTypes);

    BtnOK = new TImgButton(bkOK, this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->SetCaption(QStringLiteral("&OK"));
    BtnOK->SetDefault(true);
    BtnCancel = new TImgButton(bkCancel, this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnCancel->SetCaption(QStringLiteral("&Abbrechen"));
    BtnCreate = new TImgButton(bkFolderNew, this);
    BtnCreate->setObjectName(QStringLiteral("BtnCreate"));
    BtnCreate->SetCaption(QStringLiteral("&Neues Verzeichnis anlegen ..."));
    // Making a folder must leave the dialog open, so the button gets no modal result.
    BtnCreate->SetModalResult(mrNone);
    // Hidden rather than left out, so BtnCreate stays valid for the layout, the tab order and
    // UpdateCreate.
    BtnCreate->setVisible(allowCreate);

    MsgBadName = MakeMessage(this, "MsgBadName", QStringLiteral("Ungültiger Verzeichnisname!"), mtWarning,
        { QStringLiteral("Der Name \"%s\" kann nicht als Verzeichnisname verwendet werden."), QString(),
            QStringLiteral("Ein Verzeichnisname darf nicht leer sein, keinen Schrägstrich \"/\" enthalten"),
            QStringLiteral("und nicht \".\" oder \"..\" lauten.") });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BtnOK);
    buttons->addStretch();
    buttons->addWidget(BtnCancel);
    auto *column = new QVBoxLayout(this);
    column->addWidget(LbInfo);
    column->addWidget(DirTreeView1, 1);
    column->addWidget(BtnCreate);
    column->addLayout(buttons);
    // The new-folder button was made last but stands between the tree and
    // OK.
    setTabOrder(DirTreeView1, BtnCreate);
    setTabOrder(BtnCreate, BtnOK);
    setTabOrder(BtnOK, BtnCancel);
    resize(326, 414);

    DirTreeView1->OnChange = [this](TDirTreeView *) { UpdateCreate(); };
    Connect(BtnCreate, &QPushButton::clicked, this, &TDlgSelectDirectory::BtnCreateClick);
    UpdateCreate();
}

// An empty directory means the top node, which is no folder and cannot take a sub-folder.
void TDlgSelectDirectory::UpdateCreate()
{
    BtnCreate->setEnabled(!DirTreeView1->Directory().isEmpty());
}

// With only "/a" existing, "/a/b/c/" is cut to "/a/b/c", "/a/b" and "/a", and the tree is given
// "/a/". An empty start folder stays empty and selects the top node.
void TDlgSelectDirectory::StartAt(const QString &startFolder)
{
    QString folder = startFolder;
    if (folder.endsWith(QLatin1Char('/')) && folder.size() > 1)
        folder.chop(1);
    // A folder that has gone gives way to its nearest existing parent.
    while (folder.size() > 1 && !QFileInfo(folder).isDir()) {
        const qsizetype slash = folder.lastIndexOf(QLatin1Char('/'));
        // A slash at position 0 leaves the root, whose length of 1 ends the loop; a name without a
        // slash leaves an empty string, which ends it too.
        folder = slash > 0 ? folder.left(slash) : slash == 0 ? QStringLiteral("/") : QString();
    }
    // The root already ends in a slash and must not get a second one.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    DirTreeView1->SetDirectory(folder);
    UpdateCreate();
}

// The name must be a single path component. A null character is refused because it would end the
// path early in system calls.
bool TDlgSelectDirectory::IsValidFolderName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

void TDlgSelectDirectory::BtnCreateClick()
{
    const QString parent = DirTreeView1->Directory();
    if (parent.isEmpty())
        return;
    const QString prompt = QStringLiteral("Es wird in \"") + parent
        + QStringLiteral("\"\nein neues Unterverzeichnis anglegt.\nGeben Sie bitte den Verzeichnisname ein:");
    // Declared outside the loop, so a refused name goes back into the next query for correction.
    QString name;
    for (;;) {
        if (!ExtInputQuery(QStringLiteral("Neues Verzeichnis anlegen"), prompt, name, 220, 255))
            return;
        // Appended unchecked, a name could lead out of the folder or make nothing.
        if (IsValidFolderName(name))
            break;
        MsgBadName->ExecuteFmt({ name });
    }
    const QString path = WithTrailingSlash(parent) + name;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // mkpath also succeeds on a folder that exists, so typing the name of an existing sub-folder
    // simply selects it.
    QDir().mkpath(path);
    // The tree must be read again before SetDirectory, or it would not know the folder it is to
    // select.
    DirTreeView1->Reload();
    DirTreeView1->SetDirectory(path + QLatin1Char('/'));
    DirTreeView1->setFocus();
    QApplication::restoreOverrideCursor();
    UpdateCreate();
}

// Writes folder in both cases: a cancel hands back startFolder as it was passed, not the parent
// StartAt may have moved to. One variable may serve for both parameters, since startFolder is not
// read after folder has been changed.
bool VerzeichnisAuswaehlen(const QString &info, const QString &startFolder, TDriveTypes driveTypes,
    bool allowCreate, QString &folder)
{
    TDlgSelectDirectory dialog(info, driveTypes, allowCreate, ApplicationMainForm());
    CenterOnMainForm(&dialog);
    dialog.StartAt(startFolder);
    if (dialog.exec() == mrOk) {
        folder = dialog.DirTreeView1->Directory();
        return true;
    }
    folder = startFolder;
    return false;
}
