#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// The path and file routines used when databases are copied, moved, deleted
// and backed up, when file names are built from user text and when a
// recording's file size is taken. Folder arguments may end with "/" or not.
// Masks follow the rules of Windows without regard to case
// (matchesWildcard); files are the plain and hidden files of the folder,
// never its sub-folders.
//
// Nothing here raises. The bulk routines go on past a file they fail on and
// return false when not every matching file was handled; `failed`, when
// given, receives the names of those files.

// Cuts the extension (from the last "." of the file part, the dot included)
// and appends the new ending, which brings its own dot.
QString ReplaceFileExt(const QString &fileName, const QString &newEnding);
// The file name without folder, cut at its last "." when it has one.
QString ExtractFileBaseName(const QString &path);
bool IsFolder(const QString &path);
// True when "*.*" in the folder matches no file (hidden and special files count).
bool FolderHasNoFiles(const QString &folder);
// True when the folder, or one of its files or folders named below it,
// cannot be reached for want of access rights (a folder above it that this
// user may not enter, or the folder itself not readable): such a folder may
// well hold what is asked for, so it is not said to be missing.
bool FolderDeniesAccess(const QString &folder, const QStringList &below = {});
// The last n folder names of the path's folder part, each followed by "/"
// ("/A/B/C/x.txt", 2: "B/C/"); stops at the root; empty when nothing is left.
QString LastFolders(const QString &filePath, int n);
// Adds the number of files matching the mask in the folder to count.
void CountFiles(const QString &folder, const QString &mask, int &count);
// Every match is copied into the target folder under its name, overwriting.
[[nodiscard]] bool CopyFiles(const QString &sourceFolder, const QString &targetFolder, const QString &mask,
    QStringList *failed = nullptr);
// The same with a move; a file that already exists in the target folder is
// never overwritten: that move fails.
[[nodiscard]] bool MoveFiles(const QString &sourceFolder, const QString &targetFolder, const QString &mask,
    QStringList *failed = nullptr);
// The system's error number of the last copy or move that failed (ENOSPC
// for a full disk, EEXIST for a move onto a file), 0 after
// ClearLastCopyError when none failed since.
int LastCopyError();
void ClearLastCopyError();
[[nodiscard]] bool DeleteFiles(const QString &folder, const QString &mask, QStringList *failed = nullptr);
// The file's size in bytes; 0 when it cannot be opened for reading.
qint64 FileSizeOf(const QString &fileName);
// The first character of the text that file names may not hold
// ("*/:<>?\| and the double quote).
bool FindInvalidFileNameChar(const QString &text, QChar &invalid);
// A copy with every such character replaced by "_".
QString MakeValidFileName(const QString &text);

// The four numbers of a file's version: this program's own file gives the
// version it was built as; other files have none here (all 0). Returns 0, or
// the error code (ENOENT for a missing file, ENODATA for a file without one).
int GetFileVersion(const QString &fileName, int &major, int &minor, int &release, int &build);
// The label of the file system that holds the path (a path that does not
// exist is held by the file system of its nearest existing folder, as a
// drive holds every path that starts with its letter); empty when it has
// none or cannot be read.
QString DriveVolumeLabel(const QString &path);

// What DriveVolumeLabel asks of the system about an existing path: whether
// its file system can be read, and its label.
struct VolumeLabelAnswer
{
    bool readable = false;
    QString label;
};
using VolumeLabelLookup = VolumeLabelAnswer (*)(const QString &existingPath);
// Installs another lookup (tests); nullptr restores the system's.
void SetVolumeLabelLookup(VolumeLabelLookup lookup);
