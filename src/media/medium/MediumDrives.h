#pragma once

#include "TDirTreeView.h"

#include <QString>
#include <QtGlobal>

#include <functional>

class QWidget;

// What the medium dialog reads of a drive, a drive being the mount point
// that holds a folder (TDirTreeView.h lists them and knows their kinds):
// its mount point, its label and its sizes. No folder (the folder dialog's
// "Computer") is the root file system.
struct TMediumDrive
{
    QString root; // the mount point
    QString label;
    qint64 totalBytes = 0;
    qint64 freeBytes = 0;
};
TMediumDrive MediumDriveOf(const QString &folder);
// The folder without the drive's mount point, beginning with "/" (the
// mount point itself gives "/").
QString FolderBelowDrive(const QString &folder, const QString &root);

// A folder question of the medium dialog: the info text, the folder to
// start in, the drive kinds offered and whether new folders may be made.
// The folder selection dialog answers it unless another chooser is set
// (tests).
struct TFolderRequest
{
    QString info;
    QString start;
    TDriveTypes kinds;
    bool allowCreate = false;
};
using TFolderChooser = std::function<bool(QWidget *owner, const TFolderRequest &request, QString &folder)>;
void SetMediumFolderChooser(TFolderChooser chooser);
// True with the chosen folder in `folder`; false when cancelled.
bool ChooseMediumFolder(QWidget *owner, const TFolderRequest &request, QString &folder);
