#include "FileErrors.h"

#include <QFile>
#include <QFileDevice>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

QString FileErrorCause(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
        return QStringLiteral("der Datenträger ist voll");
    case EROFS:
        return QStringLiteral("der Datenträger ist schreibgeschützt");
    case EACCES:
    case EPERM:
        return QStringLiteral("es fehlen die notwendigen Zugriffsrechte");
    case ENOENT:
        return QStringLiteral("das Verzeichnis oder die Datei gibt es nicht");
    case ENOTDIR:
        return QStringLiteral("ein Teil des Pfads ist kein Verzeichnis");
    case EISDIR:
        return QStringLiteral("der Name gehört einem Verzeichnis");
    case ENAMETOOLONG:
        return QStringLiteral("der Name ist zu lang");
    case EEXIST:
        return QStringLiteral("eine Datei dieses Namens gibt es bereits");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("es sind zu viele Dateien geöffnet");
    case EIO:
        return QStringLiteral("Ein-/Ausgabefehler beim Zugriff auf den Datenträger");
    default:
        return QStringLiteral("Systemfehler Nr. %1").arg(errorNumber);
    }
}

QString FileErrorCause(const QFileDevice &file, int errorNumber)
{
    if (errorNumber != 0)
        return FileErrorCause(errorNumber);
    switch (file.error()) {
    case QFileDevice::OpenError:
        return QStringLiteral("die Datei kann nicht geöffnet werden");
    case QFileDevice::PermissionsError:
        return FileErrorCause(EACCES);
    case QFileDevice::ResourceError:
        return FileErrorCause(ENOSPC);
    default:
        return FileErrorCause(EIO);
    }
}

int WriteRefusalError(const QString &path)
{
    QFileInfo info(path);
    while (!info.exists() && !info.isRoot() && info.absolutePath() != info.absoluteFilePath())
        info = QFileInfo(info.absolutePath());
    struct statvfs volume;
    if (::statvfs(QFile::encodeName(info.absoluteFilePath()).constData(), &volume) == 0
        && (volume.f_flag & ST_RDONLY))
        return EROFS;
    return EACCES;
}

void KeepOwnerOfReplacedFile(int descriptor, const QString &replacedPath)
{
    if (::geteuid() != 0 || descriptor < 0)
        return;
    struct stat old;
    if (::stat(QFile::encodeName(replacedPath).constData(), &old) != 0)
        return;
    struct stat now;
    if (::fstat(descriptor, &now) != 0 || (now.st_uid == old.st_uid && now.st_gid == old.st_gid))
        return;
    // A failure leaves the file root's, as before: nothing to report.
    (void)::fchown(descriptor, old.st_uid, old.st_gid);
    (void)::fchmod(descriptor, old.st_mode & 07777);
}
