#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <memory>
#include <optional>

class QIODevice;

// The bytes of a backup archive: the 5-byte start (entry count, directory
// flag), the 168-byte entry headers, little-endian throughout. Positions
// and sizes are int32, so a volume and an entry hold at most 2^31-1 bytes.

constexpr int ArchiveStartSize = 5;
constexpr int FileHeaderSize = 168;
constexpr int FileNameFieldLength = 103;

// A backup's manifest, its first entry: a dozen short lines. However the
// archive is read, an entry of this name that says it is larger than the
// bound is refused before its first byte is written.
inline const QString ManifestEntryName = QStringLiteral("TVX2-Backup.txt");
constexpr qint64 MaxManifestEntrySize = 1 << 20;

// Entry names are stored in the Windows ANSI code page (windows-1252),
// converted through iconv. Empty when a character has no code there.
std::optional<QByteArray> EncodeEntryName(const QString &name);
QString DecodeEntryName(const QByteArray &bytes);

// File dates: days since 30.12.1899 plus the time of day, local time, in
// whole seconds (the archive never held more than the file system's
// two-second steps, and equality must survive the round trip).
double DateTimeToArchiveDate(const QDateTime &dateTime);
QDateTime ArchiveDateToDateTime(double days);

// The 168-byte header block, field by field.
struct TFileHeaderBlock
{
    qint32 EntryNumber = 0;
    double FileDate = 0;
    qint32 LastVolume = 0;
    qint32 LastBytePosition = 0;
    QByteArray FileName; // code-page bytes, at most 103
    qint32 NextHeaderPosition = 0;
    qint32 UncompressedSize = 0;
    qint32 DataPosition = 0;
    qint32 CompressedSize = 0;
    qint32 FirstVolume = 0;

    std::array<char, FileHeaderSize> Encode() const;
    static TFileHeaderBlock Decode(const char *bytes);
};

// One entry's header and whether it came from the archive.
class TFileHeader
{
public:
    TFileHeaderBlock Block;
    bool ReadFromArchive = false;
    // The file the entry is made from, while an archive is being written.
    QString SourcePath;

    QString FileName() const { return DecodeEntryName(Block.FileName); }
    bool HasFileName() const;
    // Reads 168 bytes; fewer raise EYCFHCannotReadHeaders.
    void ReadFrom(QIODevice &stream);
    // A short write raises EYCFHCannotWriteHeaders.
    void WriteTo(QIODevice &stream) const;
};

// The progress record handed to the component's events.
struct TlzhFileStats
{
    quint8 FilePercent = 0;
    qint32 FileBytesDone = 0;
    QString FileName;
    qint32 CompressedSize = 0;
    quint8 Ratio = 0;
    qint32 UncompressedSize = 0;
    TFileHeaderBlock Header;
    quint8 FileFinished = 0;
    quint8 TotalPercent = 0;
    qint32 TotalBytesDone = 0;
    qint32 TotalCompressedSize = 0;
    quint8 TotalRatio = 0;
    qint32 TotalUncompressedSize = 0;
};

// A percentage to the nearest whole number; 0 when the whole is 0.
quint8 Percent(qint64 part, qint64 whole);

// The directory of an archive: the headers in entry order and the layout.
class TFileHeaders
{
public:
    int Count() const { return int(FList.size()); }
    TFileHeader &Items(int index);
    const TFileHeader &Items(int index) const;
    // A header without a file name raises EYCFHInvalidNewFileHeader.
    void Add(std::unique_ptr<TFileHeader> header);
    void Clear() { FList.clear(); }
    quint8 DirectoryFlag = 0; // 0 chained, 1 directory-first

    void SumSizes(TlzhFileStats &stats) const;
    void ComputeTotals(TlzhFileStats &stats) const;

    // Reads the start and the header chain at the offset. The archive is
    // outside input: a count the file cannot hold, a chain that does not
    // move forward, positions and sizes that cannot be, a stream that could
    // expand past any real deflate ratio, a flag other than 0 or 1: each
    // raises EYCDamagedArchive with what was found; a file too short for the
    // start raises EYCFHCannotReadHeaderCount, a header cut short
    // EYCFHCannotReadHeaders.
    void ReadHeaders(QIODevice &stream, qint64 offset);
    // The count and flag at position 0; with flag 1 every header after it,
    // each one's next header position set to its own position + 168.
    void WriteHeaders(QIODevice &stream);

private:
    QList<std::shared_ptr<TFileHeader>> FList;
};

// Deflate never expands more than about 1032 to 1; a header that claims
// more is lying (a decompression bomb, or damage).
constexpr qint64 MaxDeflateRatio = 1032;
