#include "ArchiveFormat.h"

#include "ArchiveErrors.h"

#include <QIODevice>
#include <QSet>
#include <QtEndian>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <iconv.h>

namespace {

// One conversion through iconv; nothing when a character cannot be
// converted. Each call opens its own descriptor, so no state is shared.
std::optional<QByteArray> convert(const char *to, const char *from, const QByteArray &input)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1))
        return std::nullopt;
    QByteArray output(input.size() * 4 + 4, '\0');
    char *in = const_cast<char *>(input.constData());
    size_t inLeft = size_t(input.size());
    char *out = output.data();
    size_t outLeft = size_t(output.size());
    const size_t result = iconv(cd, &in, &inLeft, &out, &outLeft);
    iconv_close(cd);
    if (result == size_t(-1) || inLeft != 0)
        return std::nullopt;
    output.truncate(output.size() - qsizetype(outLeft));
    return output;
}

} // namespace

std::optional<QByteArray> EncodeEntryName(const QString &name)
{
    return convert("WINDOWS-1252", "UTF-8", name.toUtf8());
}

QString DecodeEntryName(const QByteArray &bytes)
{
    // Five bytes of windows-1252 have no character; they are kept as the
    // Latin-1 characters of the same value rather than refused, so that a
    // name is always shown.
    if (const auto utf8 = convert("UTF-8", "WINDOWS-1252", bytes))
        return QString::fromUtf8(*utf8);
    return QString::fromLatin1(bytes);
}

double DateTimeToArchiveDate(const QDateTime &dateTime)
{
    // Wall-clock local time, as the format keeps it, without time zones:
    // both sides are taken as plain dates and times.
    const QDateTime local = dateTime.toLocalTime();
    const QDateTime plain(local.date(), local.time(), Qt::UTC);
    const QDateTime origin(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    const qint64 seconds = origin.secsTo(plain);
    return double(seconds) / 86400.0;
}

QDateTime ArchiveDateToDateTime(double days)
{
    if (!std::isfinite(days) || days < -693593.0 || days > 2958466.0)
        return QDateTime();
    const qint64 seconds = qint64(std::llround(days * 86400.0));
    const QDateTime origin(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
    const QDateTime plain = origin.addSecs(seconds);
    return QDateTime(plain.date(), plain.time());
}

std::array<char, FileHeaderSize> TFileHeaderBlock::Encode() const
{
    std::array<char, FileHeaderSize> b {};
    auto put = [&b](int offset, qint32 value) { qToLittleEndian(value, b.data() + offset); };
    put(0, EntryNumber);
    quint64 dateBits = 0;
    std::memcpy(&dateBits, &FileDate, 8);
    qToLittleEndian(dateBits, b.data() + 4);
    put(12, LastVolume);
    put(16, LastBytePosition);
    const int length = int(qMin<qsizetype>(FileName.size(), FileNameFieldLength));
    b[20] = char(length);
    std::memcpy(b.data() + 21, FileName.constData(), size_t(length));
    put(124, NextHeaderPosition);
    put(128, UncompressedSize);
    put(132, DataPosition);
    put(136, CompressedSize);
    put(140, FirstVolume);
    return b;
}

TFileHeaderBlock TFileHeaderBlock::Decode(const char *b)
{
    TFileHeaderBlock h;
    auto get = [b](int offset) { return qFromLittleEndian<qint32>(b + offset); };
    h.EntryNumber = get(0);
    const quint64 dateBits = qFromLittleEndian<quint64>(b + 4);
    std::memcpy(&h.FileDate, &dateBits, 8);
    h.LastVolume = get(12);
    h.LastBytePosition = get(16);
    const int length = qMin(int(quint8(b[20])), FileNameFieldLength);
    h.FileName = QByteArray(b + 21, length);
    h.NextHeaderPosition = get(124);
    h.UncompressedSize = get(128);
    h.DataPosition = get(132);
    h.CompressedSize = get(136);
    h.FirstVolume = get(140);
    return h;
}

bool TFileHeader::HasFileName() const
{
    return !FileName().trimmed().isEmpty();
}

void TFileHeader::ReadFrom(QIODevice &stream)
{
    char bytes[FileHeaderSize];
    if (stream.read(bytes, FileHeaderSize) != FileHeaderSize)
        throw EYCFHCannotReadHeaders();
    Block = TFileHeaderBlock::Decode(bytes);
    ReadFromArchive = true;
}

void TFileHeader::WriteTo(QIODevice &stream) const
{
    const auto bytes = Block.Encode();
    if (stream.write(bytes.data(), FileHeaderSize) != FileHeaderSize)
        throw EYCFHCannotWriteHeaders();
}

quint8 Percent(qint64 part, qint64 whole)
{
    if (whole <= 0)
        return 0;
    const qint64 value = (part * 100 + whole / 2) / whole;
    return quint8(qBound<qint64>(0, value, qint64(255)));
}

TFileHeader &TFileHeaders::Items(int index)
{
    if (index < 0 || index >= Count())
        throw std::runtime_error("GetFileHeaders--module cmp_TFileHeaders--Create constructor");
    return *FList[index];
}

const TFileHeader &TFileHeaders::Items(int index) const
{
    return const_cast<TFileHeaders *>(this)->Items(index);
}

void TFileHeaders::Add(std::unique_ptr<TFileHeader> header)
{
    if (!header || !header->HasFileName())
        throw EYCFHInvalidNewFileHeader();
    FList.append(std::shared_ptr<TFileHeader>(std::move(header)));
}

void TFileHeaders::SumSizes(TlzhFileStats &stats) const
{
    qint64 compressed = 0;
    qint64 uncompressed = 0;
    for (const auto &h : FList) {
        compressed += h->Block.CompressedSize;
        uncompressed += h->Block.UncompressedSize;
    }
    stats.TotalCompressedSize = qint32(qMin<qint64>(compressed, INT32_MAX));
    stats.TotalUncompressedSize = qint32(qMin<qint64>(uncompressed, INT32_MAX));
}

void TFileHeaders::ComputeTotals(TlzhFileStats &stats) const
{
    SumSizes(stats);
    stats.TotalRatio = Percent(stats.TotalCompressedSize, stats.TotalUncompressedSize);
    stats.TotalBytesDone = 0;
    stats.TotalPercent = 0;
    stats.FileBytesDone = 0;
    stats.FilePercent = 0;
}

namespace {

[[noreturn]] void damaged(const QString &what)
{
    throw EYCDamagedArchive(QStringLiteral("Die Sicherungs-Datei ist beschädigt oder keine Sicherungs-Datei "
                                           "dieses Programms: %1")
                                .arg(what));
}

} // namespace

void TFileHeaders::ReadHeaders(QIODevice &stream, qint64 offset)
{
    Clear();
    const qint64 size = stream.size();
    char start[ArchiveStartSize];
    if (!stream.seek(offset) || stream.read(start, ArchiveStartSize) != ArchiveStartSize)
        throw EYCFHCannotReadHeaderCount();
    const qint32 count = qFromLittleEndian<qint32>(start);
    const quint8 flag = quint8(start[4]);
    // The byte is the format's own; a file of another kind has anything
    // there, which tells the user nothing.
    if (flag > 1)
        damaged(QStringLiteral("die Datei beginnt nicht wie eine Sicherung."));
    // Every entry needs its header in this file; a count the file cannot
    // hold is refused before a single header is read.
    if (count < 0 || qint64(count) > (size - offset - ArchiveStartSize) / FileHeaderSize)
        damaged(QStringLiteral("%1 Einträge passen nicht in %2 Bytes.").arg(count).arg(size));
    DirectoryFlag = flag;
    qint64 position = offset + ArchiveStartSize;
    QSet<QString> names;
    // Directory-first: where the previous entry's data ended (volume, byte).
    qint64 previousVolume = 0;
    qint64 previousEnd = -1;
    for (qint32 i = 0; i < count; ++i) {
        if (!stream.seek(position))
            throw EYCFHCannotReadHeaders();
        auto header = std::make_unique<TFileHeader>();
        header->ReadFrom(stream);
        const TFileHeaderBlock &b = header->Block;
        const QString name = header->FileName();
        if (!header->HasFileName())
            throw EYCFHCannotReadHeaders();
        if (quint8(b.FileName.size()) > FileNameFieldLength)
            damaged(QStringLiteral("Namenslänge über 103 Zeichen."));
        // The writer stores every name once; a repeated one would let a
        // later entry replace an earlier one that was already checked.
        if (names.contains(name.toLower()))
            damaged(QStringLiteral("der Eintrag \"%1\" kommt zweimal vor.").arg(name));
        names.insert(name.toLower());
        if (b.UncompressedSize < 0 || b.CompressedSize < 2 || b.DataPosition < 0 || b.LastBytePosition < 0)
            damaged(QStringLiteral("unmögliche Größe oder Position im Eintrag \"%1\".").arg(name));
        if (qint64(b.UncompressedSize) > qint64(b.CompressedSize) * MaxDeflateRatio + 1024)
            damaged(QStringLiteral("der Eintrag \"%1\" soll aus %2 Bytes %3 Bytes ergeben.")
                        .arg(name)
                        .arg(b.CompressedSize)
                        .arg(b.UncompressedSize));
        if (flag == 0) {
            // Chained: the data follows its header, the next header the data.
            if (b.FirstVolume != 0 || b.LastVolume != 0
                || b.DataPosition != position - offset + FileHeaderSize
                || qint64(b.DataPosition) + b.CompressedSize - 1 != b.LastBytePosition
                || offset + qint64(b.LastBytePosition) >= size
                || b.NextHeaderPosition != b.LastBytePosition + 1)
                damaged(QStringLiteral("falsche Positionen im Eintrag \"%1\".").arg(name));
        } else {
            // Directory-first: the data lies after the whole directory, in
            // volumes counted from 1, never running backwards.
            const qint64 directoryEnd = qint64(ArchiveStartSize) + qint64(count) * FileHeaderSize;
            if (b.FirstVolume < 1 || b.LastVolume < b.FirstVolume || b.LastVolume > 9999
                || (b.FirstVolume == 1 && b.DataPosition < directoryEnd)
                || (b.FirstVolume == b.LastVolume
                    && qint64(b.LastBytePosition) - b.DataPosition + 1 != b.CompressedSize)
                || b.NextHeaderPosition != position - offset + FileHeaderSize)
                damaged(QStringLiteral("falsche Positionen im Eintrag \"%1\".").arg(name));
            // The streams follow one another in entry order; data shared by
            // two entries would let a small archive unpack many times over.
            if (b.FirstVolume < previousVolume
                || (b.FirstVolume == previousVolume && b.DataPosition <= previousEnd))
                damaged(QStringLiteral("die Daten des Eintrags \"%1\" überschneiden sich mit denen "
                                       "des vorigen.")
                            .arg(name));
            previousVolume = b.LastVolume;
            previousEnd = b.LastBytePosition;
        }
        // The chain only ever moves forward, so it can neither loop nor
        // point back into a header already read.
        const qint64 next = offset + qint64(b.NextHeaderPosition);
        if (next < position + FileHeaderSize)
            damaged(QStringLiteral("die Kette der Einträge läuft zurück."));
        position = next;
        FList.append(std::shared_ptr<TFileHeader>(std::move(header)));
    }
}

void TFileHeaders::WriteHeaders(QIODevice &stream)
{
    char start[ArchiveStartSize];
    qToLittleEndian(qint32(Count()), start);
    start[4] = char(DirectoryFlag);
    if (!stream.seek(0) || stream.write(start, ArchiveStartSize) != ArchiveStartSize)
        throw EYCFHCannotWriteHeaders();
    if (DirectoryFlag != 1)
        return;
    qint64 position = ArchiveStartSize;
    for (const auto &h : FList) {
        h->Block.NextHeaderPosition = qint32(position + FileHeaderSize);
        h->WriteTo(stream);
        position += FileHeaderSize;
    }
}
