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

// The cause of a failed file operation in German, from the system's error
// number, as the second half of a sentence ("der Datenträger ist voll").
// Whatever the system's language, the user reads German; a number without
// a text of ours is given as its number.
QString FileErrorCause(int errorNumber);

// The same after a QFile or QSaveFile call failed: the error number the
// call left (read at once after it), else the device's kind of failure.
QString FileErrorCause(const QFileDevice &file, int errorNumber);

// Why a file or folder may not be written, for a path that exists or the
// nearest folder above it that does: EROFS on a read-only file system,
// else EACCES (a missing right).
int WriteRefusalError(const QString &path);

// Root rewriting another user's file (a settings file written through a
// new file and a rename) gives the new file, still open as descriptor,
// the owner and group the replaced file had, so that the user may still
// change it. Does nothing for another user, or when nothing is replaced.
void KeepOwnerOfReplacedFile(int descriptor, const QString &replacedPath);
