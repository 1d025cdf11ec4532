/*
 * Describes the mount point behind a folder and asks the user for folders. ChooseMediumFolder
 * yields a path, MediumDriveOf reads the drive that holds it, and FolderBelowDrive cuts that
 * drive's root off the path.
 */
#include "MediumDrives.h"

#include "FileRoutines.h"
#include "TDlgSelectDirectory.h"

#include <QDir>
#include <QStorageInfo>

namespace {

TFolderChooser &chooser()
{
    static TFolderChooser hook;
    return hook;
}

// The folder dialog's "Computer" gives no folder: it stands for the root
// file system, which has its label and sizes as any mount point has.
QString folderOrRoot(const QString &folder)
{
    return folder.isEmpty() ? QDir::rootPath() : folder;
}

} // namespace

TMediumDrive MediumDriveOf(const QString &chosen)
{
    const QString folder = folderOrRoot(chosen);
    const QStorageInfo storage(folder);
    TMediumDrive drive;
    // If the storage cannot be queried, the root path stands in and both sizes are 0.
    drive.root = storage.isValid() ? storage.rootPath() : QDir::rootPath();
    drive.label = DriveVolumeLabel(folder);
    drive.totalBytes = storage.isValid() ? storage.bytesTotal() : 0;
    drive.freeBytes = storage.isValid() ? storage.bytesAvailable() : 0;
    return drive;
}

QString FolderBelowDrive(const QString &folder, const QString &root)
{
    const QString clean = QDir::cleanPath(folderOrRoot(folder));
    const QString base = QDir::cleanPath(root);
    if (base == QLatin1String("/"))
        return clean;
    if (clean == base)
        return QStringLiteral("/");
    // The added slash keeps "/media/dvd2/a" from counting as below "/media/dvd", while
    // "/media/dvd/a" gives "/a". A folder outside the mount point is returned whole.
    if (clean.startsWith(base + QLatin1Char('/')))
        return clean.mid(base.size());
    return clean;
}

void SetMediumFolderChooser(TFolderChooser hook)
{
    chooser() = std::move(hook);
}

bool ChooseMediumFolder(QWidget *owner, const TFolderRequest &request, QString &folder)
{
    // An empty std::function tests false, so setting an empty hook brings the normal dialog back.
    if (chooser())
        return chooser()(owner, request, folder);
    return VerzeichnisAuswaehlen(request.info, request.start, request.kinds, request.allowCreate, folder);
}
