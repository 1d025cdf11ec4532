#pragma once

#include "Exception.h"

#include <QString>

class QFileDevice;

// A file or folder the user named that cannot be made or written: a full
// disk, a missing folder, a missing right. Its message names the place and
// says the cause in German; the application's handler shows it as a plain
// error, not as a fault of the program that advises quitting.
class EFileError : public Exception
{
public:
    using Exception::Exception;
};

// Why a file or folder cannot be made or written. Each cause has one
// wording (FileCauseText), wherever it is said: the table engine, the
// backup, the exports and the dialogs all name their causes through it.
enum class FileCause {
    None, // nothing stands in the way
    DiskFull, // no room left (or the file-size or quota limit reached)
    ReadOnlyVolume, // the file system is mounted read-only
    ReadOnlyFile, // the file exists without its owner's write permission
    ReadOnlyFolder, // the folder exists without its owner's write permission
    NoRights, // this user may not write, though the owner may
    Missing, // the file or folder is not there
    MissingFolder, // the same, where the caller knows a folder is meant
    NotAFolder, // a part of the path is a file
    IsAFolder, // the name is a folder's
    NameTooLong,
    Exists, // a file of the name is there already
    TooManyOpen,
    InputOutput, // the device failed a read or write
    CannotOpen, // a file that failed to open for a reason the system did not give
    Other, // any other system error (said with its number by FileErrorCause)
};

// The cause in German, as the second half of a sentence ("der Datenträger
// ist voll"), without a final full stop. Whatever the system's language,
// the user reads German.
QString FileCauseText(FileCause cause);

// The same as a sentence of its own ("Der Datenträger ist voll."), for a
// message whose place is said elsewhere.
QString FileCauseSentence(FileCause cause);

// The cause a system error number stands for (0 is None).
FileCause FileCauseOfError(int errorNumber);

// The text of a system error number's cause; a number without a cause of
// ours is given as its number.
QString FileErrorCause(int errorNumber);

// The same after a QFile or QSaveFile call failed: the error number the
// call left (read at once after it), else the device's kind of failure.
QString FileErrorCause(const QFileDevice &file, int errorNumber);

// The one judgement whether the program may write a file or folder that
// exists: it must be there, writable for this user, and carry its owner's
// write permission. Root is held to the owner's bit too, as the table
// engine holds the catalogue: a folder or file the user made read-only
// stays so for every account.
bool MayWrite(const QString &path);

// Why MayWrite(path) says no (None when it says yes): Missing, a read-only
// file system, a file or folder without its owner's write bit, or missing
// rights.
FileCause WriteRefusal(const QString &path);

// Why a file or folder may not be made at a path that does not exist yet,
// judged at the nearest folder above it that does: EROFS on a read-only
// file system, else EACCES (a missing right).
int WriteRefusalError(const QString &path);

// Root rewriting another user's file (a settings file written through a
// new file and a rename) gives the new file, still open as descriptor,
// the owner, group and mode the replaced file had, so that the user may
// still change it. Does nothing for another user, or when nothing is
// replaced.
void KeepOwnerOfReplacedFile(int descriptor, const QString &replacedPath);
