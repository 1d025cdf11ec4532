#pragma once

#include "TDirTreeView.h"

#include <QDialog>

class QLabel;
class TExtDialog;
class TImgButton;

// "Verzeichnis auswählen ...": a folder or a drive from the tree of drives
// and folders, optionally with a new sub-folder. Made for each call and
// freed afterwards.
class TDlgSelectDirectory : public QDialog
{
    Q_OBJECT

public:
    TDlgSelectDirectory(
        const QString &info, TDriveTypes driveTypes, bool allowCreate, QWidget *parent = nullptr);

    // Opens the tree on the folder, or on its nearest existing parent.
    void StartAt(const QString &startFolder);

    // Asks for a name and makes the sub-folder of the selected folder.
    void BtnCreateClick();
    // Whether a typed name can be a folder name (no separator, not "." or
    // "..", not empty).
    static bool IsValidFolderName(const QString &name);

    QLabel *LbInfo;
    TDirTreeView *DirTreeView1;
    TImgButton *BtnOK;
    TImgButton *BtnCancel;
    TImgButton *BtnCreate;
    TExtDialog *MsgBadName;

private:
    void UpdateCreate();
};

// The folder (ending in "/", empty for the top node) goes to `folder` when
// the user pressed OK; otherwise `folder` receives the start folder.
bool VerzeichnisAuswaehlen(const QString &info, const QString &startFolder, TDriveTypes driveTypes,
    bool allowCreate, QString &folder);
