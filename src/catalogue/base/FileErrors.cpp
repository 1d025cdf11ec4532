/*
 * Translates failed file operations into a FileCause and German text for the user. Two ways lead
 * to a cause: FileCauseOfError maps an errno value, and WriteRefusal examines a path that may not
 * be written. FileCauseText words the cause as a clause, which FileCauseSentence turns into a
 * sentence. FileErrorCause joins mapping and wording, and turns to Qt's own error when there is no
 * number. KeepOwnerOfReplacedFile stands apart: it passes the owner and mode of a replaced file on
 * to its successor.
 */
#include "FileErrors.h"

#include <QFile>
#include <QFileDevice>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

bool OnReadOnlyVolume(const QFileInfo &existing)
{
    struct statvfs volume;
    return ::statvfs(QFile::encodeName(existing.absoluteFilePath()).constData(), &volume) == 0
        && (volume.f_flag & ST_RDONLY);
}

} // namespace

QString FileCauseText(FileCause cause)
{
    switch (cause) {
    case FileCause::None:
        return QString();
    case FileCause::DiskFull:
        return QStringLiteral("der Datenträger ist voll");
    case FileCause::ReadOnlyVolume:
        return QStringLiteral("der Datenträger ist schreibgeschützt");
    case FileCause::ReadOnlyFile:
        return QStringLiteral("die Datei ist schreibgeschützt");
    case FileCause::ReadOnlyFolder:
        return QStringLiteral("das Verzeichnis ist schreibgeschützt");
    case FileCause::NoRights:
        return QStringLiteral("es fehlen die notwendigen Zugriffsrechte");
    case FileCause::Missing:
        return QStringLiteral("das Verzeichnis oder die Datei gibt es nicht");
    case FileCause::MissingFolder:
        return QStringLiteral("das Verzeichnis gibt es nicht");
    case FileCause::NotAFolder:
        return QStringLiteral("ein Teil des Pfads ist kein Verzeichnis");
    case FileCause::IsAFolder:
        return QStringLiteral("der Name gehört einem Verzeichnis");
    case FileCause::NameTooLong:
        return QStringLiteral("der Name ist zu lang");
    case FileCause::Exists:
        return QStringLiteral("eine Datei dieses Namens gibt es bereits");
    case FileCause::TooManyOpen:
        return QStringLiteral("es sind zu viele Dateien geöffnet");
    case FileCause::InputOutput:
        return QStringLiteral("Ein-/Ausgabefehler beim Zugriff auf den Datenträger");
    case FileCause::CannotOpen:
        return QStringLiteral("die Datei kann nicht geöffnet werden");
    case FileCause::Other:
        break;
    }
    return QStringLiteral("Systemfehler");
}

// DiskFull becomes "Der Datenträger ist voll."; None stays empty, without a lone full stop.
QString FileCauseSentence(FileCause cause)
{
    QString text = FileCauseText(cause);
    if (!text.isEmpty() && text.front().isLower())
        text.front() = text.front().toUpper();
    return text.isEmpty() ? text : text + QLatin1Char('.');
}

FileCause FileCauseOfError(int errorNumber)
{
    switch (errorNumber) {
    case 0:
        return FileCause::None;
    // A file size limit or an exhausted quota is worded as a full disk too.
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
        return FileCause::DiskFull;
    case EROFS:
        return FileCause::ReadOnlyVolume;
    case EACCES:
    case EPERM:
        return FileCause::NoRights;
    case ENOENT:
        return FileCause::Missing;
    case ENOTDIR:
        return FileCause::NotAFolder;
    case EISDIR:
        return FileCause::IsAFolder;
    case ENAMETOOLONG:
        return FileCause::NameTooLong;
    case EEXIST:
        return FileCause::Exists;
    case EMFILE:
    case ENFILE:
        return FileCause::TooManyOpen;
    case EIO:
        return FileCause::InputOutput;
    default:
        return FileCause::Other;
    }
}

QString FileErrorCause(int errorNumber)
{
    // Zero counts as unmapped here: it gives "Systemfehler Nr. 0", not the empty text of None.
    const FileCause cause = FileCauseOfError(errorNumber);
    if (cause == FileCause::Other || cause == FileCause::None)
        return QStringLiteral("Systemfehler Nr. %1").arg(errorNumber);
    return FileCauseText(cause);
}

QString FileErrorCause(const QFileDevice &file, int errorNumber)
{
    if (errorNumber != 0)
        return FileErrorCause(errorNumber);
    switch (file.error()) {
    case QFileDevice::OpenError:
        return FileCauseText(FileCause::CannotOpen);
    case QFileDevice::PermissionsError:
        return FileCauseText(FileCause::NoRights);
    case QFileDevice::ResourceError:
        return FileCauseText(FileCause::DiskFull);
    // Also reached when the file has no error recorded, so the text is not empty then either.
    default:
        return FileCauseText(FileCause::InputOutput);
    }
}

// Root passes isWritable even for a file of mode 0444, so the owner's write bit is required as
// well. A missing path gives false.
bool MayWrite(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && info.isWritable() && (info.permissions() & QFileDevice::WriteOwner);
}

FileCause WriteRefusal(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return FileCause::Missing;
    if (MayWrite(path))
        return FileCause::None;
    // The volume is asked before the permission bits: a 0444 file on a read-only volume is
    // reported as the volume's case, since changing its bits would not help there.
    if (OnReadOnlyVolume(info))
        return FileCause::ReadOnlyVolume;
    if (!(info.permissions() & QFileDevice::WriteOwner))
        return info.isDir() ? FileCause::ReadOnlyFolder : FileCause::ReadOnlyFile;
    // Left over when the owner's bit is set but does not serve this user, such as another user's
    // file of mode 0644.
    return FileCause::NoRights;
}

int WriteRefusalError(const QString &path)
{
    QFileInfo info(path);
    // statvfs needs an existing path, so the search climbs to the nearest one: with only /a
    // present, /a/b/c goes to /a/b and then to /a.
    while (!info.exists() && !info.isRoot() && info.absolutePath() != info.absoluteFilePath())
        info = QFileInfo(info.absolutePath());
    return OnReadOnlyVolume(info) ? EROFS : EACCES;
}

// Call it while the old file still stands under replacedPath, as owner and mode are read from
// there. fchown comes before fchmod because a change of owner can clear the set-user-ID and
// set-group-ID bits. The mask 07777 drops the file type: 0100644 gives 0644.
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
