/*
 * Gathers file and folder helpers: path text, batch copying, moving and deleting by mask, file
 * sizes, access checks and volume labels. The batch routines first list the matching names and
 * then hand them one by one to a worker, stepping the progress line and noting failures without
 * stopping. Failing system calls in copying and moving leave their error number in one shared
 * variable, so a caller clears it before a batch and reads it afterwards. Volume labels come from
 * a lookup function that can be exchanged.
 */
#include "FileRoutines.h"

#include "ProgramIdentity.h"
#include "ProgressIndicator.h"
#include "StringHelpers.h"
#include "WildcardMask.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString invalidFileNameChars = QStringLiteral("\"*/:<>?\\|");

// The names of the files in the folder that match the mask, in name order.
QStringList matchingFiles(const QString &folder, const QString &mask, QDir::Filters extra = {})
{
    QStringList names;
    const QDir dir(folder);
    // The names are listed in full before the caller acts on them, so moving or deleting files
    // cannot disturb the listing.
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | extra, QDir::Name)) {
        if (matchesWildcard(name, mask))
            names << name;
    }
    return names;
}

void keepTimesAndRights(const QString &source, const QString &target)
{
    const QFileInfo info(source);
    // The mode bits as they are: Qt's permissions also carry the asking
    // user's rights, which for root would add write bits the source lacks.
    struct stat status = {};
    if (::stat(QFile::encodeName(source).constData(), &status) == 0)
        ::chmod(QFile::encodeName(target).constData(), status.st_mode & 07777);
    QFile file(target);
    // setFileTime needs an open file, and ReadWrite, unlike WriteOnly, opens it without emptying
    // it.
    if (file.open(QIODevice::ReadWrite))
        file.setFileTime(info.lastModified(), QFileDevice::FileModificationTime);
}

// Written by failing steps only: a later success leaves the number standing until
// ClearLastCopyError.
int lastCopyError = 0;

// Remembers the system's error number of a failed step (EIO when the step
// left none) and fails.
bool copyFailed()
{
    lastCopyError = errno != 0 ? errno : EIO;
    return false;
}

// Copies the file over the target; the target is replaced only once the
// copy is complete, so a failed copy leaves the old target as it was.
bool copyFileOver(const QString &source, const QString &target)
{
    const QFileInfo sourceInfo(source);
    // Canonical paths resolve links, so a file reached by two paths is not copied onto itself.
    // This refusal leaves lastCopyError unchanged.
    if (QFileInfo(target).exists() && sourceInfo.canonicalFilePath() == QFileInfo(target).canonicalFilePath())
        return false;
    // Cleared before each step, so that copyFailed does not report a number left by an earlier
    // call.
    errno = 0;
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return copyFailed();
    // Unbuffered, so that a write that fails leaves its own error number.
    QSaveFile out(target);
    errno = 0;
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return copyFailed();
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        errno = 0;
        const qint64 n = in.read(buffer.data(), buffer.size());
        if (n < 0)
            return copyFailed();
        if (n == 0)
            break;
        errno = 0;
        // A short write counts as a failure too. Returning without commit makes QSaveFile discard
        // its temporary file.
        if (out.write(buffer.constData(), n) != n)
            return copyFailed();
    }
    errno = 0;
    if (!out.commit())
        return copyFailed();
    // Has to follow the commit, as only then does the target name stand for the new file.
    keepTimesAndRights(source, target);
    return true;
}

bool pathExists(const QString &path)
{
    struct stat st;
    // lstat does not follow links, so a link that leads nowhere still counts as existing and is
    // not overwritten.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

// A move that never replaces an existing file: rename(2) would.
bool moveFileNoReplace(const QString &source, const QString &target)
{
    if (pathExists(target)) {
        errno = EEXIST;
        return copyFailed();
    }
    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(target);
    // The flag makes check and rename one step; a target that appears after the check above still
    // is not replaced.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // If the plain rename fails with EXDEV, that number carries on to the copy below.
    if (errno == EINVAL || errno == ENOSYS) {
        // A file system without the no-replace flag: the check above has to do.
        if (!pathExists(target) && ::rename(from.constData(), to.constData()) == 0)
            return true;
    }
    if (errno != EXDEV)
        return copyFailed();
    // Onto another file system: copy, then remove the original; when that
    // fails the copy goes again, so that the file is in one place only.
    if (!copyFileOver(source, target))
        return false;
    if (QFile::remove(source))
        return true;
    QFile::remove(target);
    return false;
}

// Gives true when every handled file succeeded, and so also when none matched. The failed list may
// be nullptr; names are appended without their folder, and earlier entries stay.
template<typename Handle>
bool forEachMatch(const QString &folder, const QString &mask, QStringList *failed, Handle handle)
{
    bool all = true;
    for (const QString &name : matchingFiles(folder, mask)) {
        ProgressLine->Step();
        if (!handle(name)) {
            all = false;
            if (failed)
                failed->append(name);
        }
    }
    return all;
}

} // namespace

QString ReplaceFileExt(const QString &fileName, const QString &newEnding)
{
    const qsizetype slash = fileName.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    // A dot counts only behind the last slash: "/a.b/c" with ".txt" gives "/a.b/c.txt". The new
    // ending brings its own dot.
    return (dot > slash ? fileName.left(dot) : fileName) + newEnding;
}

QString ExtractFileBaseName(const QString &path)
{
    // Without a slash the index is -1 and the whole text is taken. Only the last ending goes:
    // "a.tar.gz" gives "a.tar".
    QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    if (const qsizetype dot = name.lastIndexOf(QLatin1Char('.')); dot >= 0)
        name.truncate(dot);
    return name;
}

int LastCopyError()
{
    return lastCopyError;
}

void ClearLastCopyError()
{
    lastCopyError = 0;
}

bool IsFolder(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool FolderDeniesAccess(const QString &folder, const QStringList &below)
{
    const QString base = QDir::cleanPath(folder);
    QStringList paths { base };
    for (const QString &name : below)
        paths << base + QLatin1Char('/') + name;
    for (const QString &path : std::as_const(paths)) {
        const QByteArray encoded = QFile::encodeName(path);
        struct stat status = {};
        if (::stat(encoded.constData(), &status) != 0) {
            // EACCES here means that a folder on the way cannot be passed. Other failures, such as
            // a path that does not exist, are no denial.
            if (errno == EACCES)
                return true;
            continue;
        }
        // The effective user's rights, as opening the folder would meet them.
        if (S_ISDIR(status.st_mode)
            && ::faccessat(AT_FDCWD, encoded.constData(), R_OK | X_OK, AT_EACCESS) != 0 && errno == EACCES)
            return true;
    }
    return false;
}

bool FolderHasNoFiles(const QString &folder)
{
    // Subfolders do not count, and a folder that does not exist lists nothing and so gives true.
    return matchingFiles(WithTrailingSlash(folder), QStringLiteral("*.*"), QDir::System).isEmpty();
}

QString LastFolders(const QString &filePath, int n)
{
    // Cuts off the file name first. "/music/1999/tape/a.wav" with n = 2 collects "tape/" and then
    // puts "1999/" before it. With a larger n the loop ends at the root, giving
    // "music/1999/tape/".
    QString folder = filePath.left(filePath.lastIndexOf(QLatin1Char('/')) + 1);
    QString result;
    for (int i = 0; i < n; ++i) {
        if (folder.endsWith(QLatin1Char('/')))
            folder.chop(1);
        if (folder.isEmpty())
            break;
        const qsizetype slash = folder.lastIndexOf(QLatin1Char('/'));
        const QString name = folder.mid(slash + 1);
        folder.truncate(slash + 1);
        if (name.isEmpty())
            break;
        result = name + QLatin1Char('/') + result;
    }
    return result == QLatin1String("/") ? QString() : result;
}

void CountFiles(const QString &folder, const QString &mask, int &count)
{
    // Adds to the caller's count, which lets one variable total several folders; the caller sets
    // its start value.
    count += static_cast<int>(matchingFiles(WithTrailingSlash(folder), mask).size());
}

bool CopyFiles(
    const QString &sourceFolder, const QString &targetFolder, const QString &mask, QStringList *failed)
{
    const QString from = WithTrailingSlash(sourceFolder);
    const QString to = WithTrailingSlash(targetFolder);
    return forEachMatch(
        from, mask, failed, [&](const QString &name) { return copyFileOver(from + name, to + name); });
}

bool MoveFiles(
    const QString &sourceFolder, const QString &targetFolder, const QString &mask, QStringList *failed)
{
    const QString from = WithTrailingSlash(sourceFolder);
    const QString to = WithTrailingSlash(targetFolder);
    // Unlike CopyFiles, an existing target is kept and the file is reported as failed, with EEXIST
    // as the last copy error.
    return forEachMatch(
        from, mask, failed, [&](const QString &name) { return moveFileNoReplace(from + name, to + name); });
}

bool DeleteFiles(const QString &folder, const QString &mask, QStringList *failed)
{
    const QString in = WithTrailingSlash(folder);
    // Failures show only in the result and the list; lastCopyError is not touched.
    return forEachMatch(in, mask, failed, [&](const QString &name) { return QFile::remove(in + name); });
}

qint64 FileSizeOf(const QString &fileName)
{
    // The file must be readable, not merely present. 0 stands for a failure, a folder and an empty
    // file alike.
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    struct stat st;
    const bool ok = ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
    ::close(fd);
    return ok ? static_cast<qint64>(st.st_size) : 0;
}

bool FindInvalidFileNameChar(const QString &text, QChar &invalid)
{
    for (const QChar c : text) {
        if (invalidFileNameChars.contains(c)) {
            // The first hit in text order is reported; without one the caller's variable keeps its
            // value.
            invalid = c;
            return true;
        }
    }
    return false;
}

QString MakeValidFileName(const QString &text)
{
    QString result = text;
    // Replaces in place, one character for one, so the length stays: "a:b?" becomes "a_b_".
    for (QChar &c : result) {
        if (invalidFileNameChars.contains(c))
            c = QLatin1Char('_');
    }
    return result;
}

int GetFileVersion(const QString &fileName, int &major, int &minor, int &release, int &build)
{
    major = minor = release = build = 0;
    const QFileInfo file(fileName);
    if (!file.exists())
        return ENOENT;
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    // Only the running program's version is known, so another existing file gives ENODATA and
    // zeros. Canonical paths let a link to the program count as the program.
    if (program.isEmpty() || file.canonicalFilePath() != program)
        return ENODATA;
    major = ProgramVersionMajor;
    minor = ProgramVersionMinor;
    release = ProgramVersionRelease;
    build = ProgramVersionBuild;
    return 0;
}

namespace {

VolumeLabelAnswer SystemVolumeLabel(const QString &existingPath)
{
    const QStorageInfo storage(existingPath);
    return { storage.isValid() && storage.isReady(), storage.name() };
}

// Never nullptr, as the setter puts SystemVolumeLabel in its place; DriveVolumeLabel therefore
// calls it unchecked.
VolumeLabelLookup volumeLabelLookup = SystemVolumeLabel;

} // namespace

void SetVolumeLabelLookup(VolumeLabelLookup lookup)
{
    volumeLabelLookup = lookup ? lookup : SystemVolumeLabel;
}

QString DriveVolumeLabel(const QString &path)
{
    if (path.isEmpty())
        return QString();
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // Climbs to the nearest folder that exists, so a path still to be created gets the label of
    // the volume it would lie on. The root is its own parent, which ends the climb.
    while (!QFileInfo::exists(existing)) {
        const QString parent = QFileInfo(existing).path();
        if (parent == existing)
            return QString();
        existing = parent;
    }
    const VolumeLabelAnswer answer = volumeLabelLookup(existing);
    return answer.readable ? answer.label : QString();
}
