/*
 * Gives the archive exceptions their texts and turns negative zlib results into exceptions. A zlib
 * call goes through one of the two check functions, which throws or hands the code back for the
 * caller to test. Exceptions built from a file name or volume number also keep it as a field, so a
 * handler need not take the message apart.
 */
#include "ArchiveErrors.h"

#include <zlib.h>

// Z_OK and Z_STREAM_END pass through, so a loop can still see the end of the stream. Z_BUF_ERROR
// is negative too and throws, although zlib can go on after it.
int CheckDeflateResult(int code)
{
    if (code < 0)
        throw ECompressionError(QStringLiteral("Fehler beim Packen [Error-Code: %1]").arg(code));
    return code;
}

// Z_NEED_DICT is positive and comes back like a success; the caller has to tell it apart.
int CheckInflateResult(int code)
{
    if (code < 0)
        throw EDecompressionError(QStringLiteral("Fehler beim Entpacken [Error-Code: %1]").arg(code));
    return code;
}

EYCCannotCreateTemp::EYCCannotCreateTemp()
    : EYC(QStringLiteral("Cannot open a temporary file into which to compress a file"))
{ }

EYCCouldNotOpenFile::EYCCouldNotOpenFile(const QString &fileName)
    : EYCCouldNotOpenFile(QStringLiteral("Could not open the following file: ") + fileName, fileName)
{ }

// For derived classes with a message of their own; FileName stays the bare name.
EYCCouldNotOpenFile::EYCCouldNotOpenFile(const QString &message, const QString &fileName)
    : EYC(message)
    , FileName(fileName)
{ }

// A handler for EYCCouldNotOpenFile catches this too, so one for this class must come before it.
EYCCouldNotOpenCompressedFile::EYCCouldNotOpenCompressedFile(const QString &fileName)
    : EYCCouldNotOpenFile(QStringLiteral("Could not open the compressed file. The following value is the "
                                         "current value of the CompressedFile property: ")
            + fileName,
        fileName)
{ }

EYCCouldNotCreateFile::EYCCouldNotCreateFile(const QString &fileName)
    : EYC(QStringLiteral("Could not create the file ") + fileName)
    , FileName(fileName)
{ }

EYCDiskFull::EYCDiskFull()
    : EYC(QStringLiteral("Disk is full"))
{ }

EYCStop::EYCStop()
    : EYC(QStringLiteral("Operation aborted by user"))
{ }

EYCNewDiskEventNotAssigned::EYCNewDiskEventNotAssigned()
    : EYC(QStringLiteral(
        "There was no event handler for the OnNewDisk event, therefore no new disk could be inserted"))
{ }

EYCNotEnoughSpace::EYCNotEnoughSpace()
    : EYC(QStringLiteral("There is too little space on this disk to operate"))
{ }

EYCWrongDecompressedSize::EYCWrongDecompressedSize(const QString &fileName)
    : EYC(QStringLiteral(
              "The decompressed file's size does not match with the actual size the file.  The file is ")
        + fileName)
    , FileName(fileName)
{ }

EYCFHInvalidNewFileHeader::EYCFHInvalidNewFileHeader()
    : EYCFH(QStringLiteral("Tried to add an invalid file header"))
{ }

EYCFHCannotReadHeaders::EYCFHCannotReadHeaders()
    : EYCFH(QStringLiteral("Could not read the file headers for the compressed file. The Archive file could "
                           "possible be corrupt."))
{ }

EYCFHCannotWriteHeaders::EYCFHCannotWriteHeaders()
    : EYCFH(QStringLiteral("Could not write the file headers for the compressed file"))
{ }

EYCFHCannotReadHeaderCount::EYCFHCannotReadHeaderCount()
    : EYCFH(QStringLiteral("Could not read the file header count for the compressed file"))
{ }

EYCVolumeMissing::EYCVolumeMissing(int volume)
    : EYC(QStringLiteral("Could not open the correct disk file %1").arg(volume))
    , Volume(volume)
{ }

// The limit is that of the header block: the name starts at byte 21 and the next field at 124,
// which leaves 103 bytes.
EYCNameNotStorable::EYCNameNotStorable(const QString &fileName)
    : EYC(QStringLiteral("Der Name \"%1\" kann in einer Sicherungs-Datei nicht gespeichert werden: "
                         "er ist länger als 103 Zeichen oder enthält Zeichen außerhalb von Windows-1252.")
              .arg(fileName))
    , FileName(fileName)
{ }
