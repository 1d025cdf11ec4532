#pragma once

#include "Exception.h"

#include <QString>

// The errors of the compression layer: every zlib result code passes
// through CheckDeflateResult or CheckInflateResult, and a negative one
// becomes one of these.
class EZlibError : public Exception
{
public:
    using Exception::Exception;
};
class ECompressionError : public EZlibError
{
public:
    using EZlibError::EZlibError;
};
class EDecompressionError : public EZlibError
{
public:
    using EZlibError::EZlibError;
};
int CheckDeflateResult(int code);
int CheckInflateResult(int code);

// The errors of the archive component, with the texts the format's
// readers and writers have always shown.
class EYC : public Exception
{
public:
    using Exception::Exception;
};
class EYCCannotCreateTemp : public EYC
{
public:
    EYCCannotCreateTemp();
};
class EYCCouldNotOpenFile : public EYC
{
public:
    explicit EYCCouldNotOpenFile(const QString &fileName);
    QString FileName;

protected:
    EYCCouldNotOpenFile(const QString &message, const QString &fileName);
};
class EYCCouldNotOpenCompressedFile : public EYCCouldNotOpenFile
{
public:
    explicit EYCCouldNotOpenCompressedFile(const QString &fileName);
};
class EYCCouldNotCreateFile : public EYC
{
public:
    explicit EYCCouldNotCreateFile(const QString &fileName);
    QString FileName;
};
class EYCDiskFull : public EYC
{
public:
    EYCDiskFull();
};
class EYCStop : public EYC
{
public:
    EYCStop();
};
class EYCNewDiskEventNotAssigned : public EYC
{
public:
    EYCNewDiskEventNotAssigned();
};
class EYCNotEnoughSpace : public EYC
{
public:
    EYCNotEnoughSpace();
};
class EYCWrongDecompressedSize : public EYC
{
public:
    explicit EYCWrongDecompressedSize(const QString &fileName);
    QString FileName;
};
class EYCFH : public EYC
{
public:
    using EYC::EYC;
};
class EYCFHInvalidNewFileHeader : public EYCFH
{
public:
    EYCFHInvalidNewFileHeader();
};
class EYCFHCannotReadHeaders : public EYCFH
{
public:
    EYCFHCannotReadHeaders();
};
class EYCFHCannotWriteHeaders : public EYCFH
{
public:
    EYCFHCannotWriteHeaders();
};
class EYCFHCannotReadHeaderCount : public EYCFH
{
public:
    EYCFHCannotReadHeaderCount();
};

// Ours: an archive that lies about itself (a header chain that runs
// backwards or loops, counts, sizes or positions that cannot be, a stream
// that does not end where its header says, a name that would leave the
// target folder). The message says what was found, in German, for the user.
class EYCDamagedArchive : public EYC
{
public:
    using EYC::EYC;
};
// The volume a directory-first archive needs next was not found after
// the disk requests (the format's plain error, as a class of its own so
// that a caller can name the disk).
class EYCVolumeMissing : public EYC
{
public:
    explicit EYCVolumeMissing(int volume);
    int Volume;
};
// Ours: a file name the archive cannot hold (not in the code page, or
// longer than the name field), refused before anything is written.
class EYCNameNotStorable : public EYC
{
public:
    explicit EYCNameNotStorable(const QString &fileName);
    QString FileName;
};
