#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>

class QWidget;

// Drives are mount points here: the file system's type and the block
// device's "removable" flag give the drive's kind, the file system's label
// its volume label. Pseudo file systems are no drives.
enum class TDriveKind { Fixed, Removable, CdRom, Network, Ram };
using TDriveKinds = unsigned;
constexpr TDriveKinds DriveKindBit(TDriveKind kind)
{
    return 1u << unsigned(kind);
}

struct TDriveInfo
{
    QString root; // the mount point
    QString label;
    TDriveKind kind = TDriveKind::Fixed;
    qint64 totalBytes = 0;
    qint64 freeBytes = 0;
};

// The kind of a mounted file system of that type on that device
// ("/dev/sr0"); false for a pseudo file system (proc, sysfs, ...).
bool DriveKindOf(const QString &fileSystemType, const QString &device, TDriveKind &kind);
// The mounted drives of the kinds, by mount point.
QList<TDriveInfo> MountedDrives(TDriveKinds kinds);
// The drive that holds the folder (the file system it lies on).
TDriveInfo DriveOfFolder(const QString &folder);
// The folder without the drive's mount point, beginning with "/" (the
// mount point itself gives "/").
QString FolderBelowDrive(const QString &folder, const QString &root);

// A folder question of the medium dialog (the folder selection dialog):
// the info text, the folder to start in, the drive kinds offered and
// whether new folders may be made. Tests and the folder selection dialog
// install their own; the default is the desktop's folder dialog.
struct TFolderRequest
{
    QString info;
    QString start;
    TDriveKinds kinds = 0;
    bool allowCreate = false;
};
using TFolderChooser = std::function<bool(QWidget *owner, const TFolderRequest &request, QString &folder)>;
void SetMediumFolderChooser(TFolderChooser chooser);
// True with the chosen folder in `folder`; false when cancelled.
bool ChooseMediumFolder(QWidget *owner, const TFolderRequest &request, QString &folder);
