#pragma once

// Hostile archives made in the test, byte by byte: entries whose headers
// say what the test wants (sizes, names, positions), over real zlib
// streams, so that a decompression bomb costs a few KB on disk and never
// sits whole in memory.

#include "ArchiveFormat.h"

#include <QByteArray>
#include <QList>
#include <QtEndian>

#include <array>
#include <vector>
#include <zlib.h>

namespace archivebuilder {

// The zlib stream of the bytes, at the level backups use.
inline QByteArray zlibStream(const QByteArray &data)
{
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), '\0');
    compress2(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(data.constData()),
        uLong(data.size()), Z_DEFAULT_COMPRESSION);
    out.truncate(qsizetype(size));
    return out;
}

// Deflates count bytes of data with the flush given and appends what the
// stream gives to out. The buffer lives on the stack: a bomb of gigabytes
// calls this tens of thousands of times, and freed heap blocks would pile
// up in the sanitizer's quarantine and count against the memory bound.
inline void deflateInto(z_stream &z, QByteArray &out, const void *data, qint64 count, int flush)
{
    std::array<unsigned char, 1 << 16> buffer;
    z.next_in = static_cast<Bytef *>(const_cast<void *>(data));
    z.avail_in = uInt(count);
    do {
        z.next_out = buffer.data();
        z.avail_out = uInt(buffer.size());
        deflate(&z, flush);
        out.append(reinterpret_cast<const char *>(buffer.data()), qsizetype(buffer.size() - z.avail_out));
    } while (z.avail_out == 0);
}

// The zlib stream of that many zero bytes, deflated piece by piece.
inline QByteArray zeroStream(qint64 size)
{
    z_stream z {};
    deflateInit(&z, 9);
    const std::vector<unsigned char> zeros(1 << 16, 0);
    QByteArray out;
    qint64 left = size;
    int flush = Z_NO_FLUSH;
    do {
        const qint64 piece = qMin<qint64>(left, qint64(zeros.size()));
        left -= piece;
        flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        deflateInto(z, out, zeros.data(), piece, flush);
    } while (flush != Z_FINISH);
    deflateEnd(&z);
    return out;
}

// The zlib stream of the prefix followed by zeros up to size bytes, made
// of one deflated megabyte repeated: a stream that gives 2 GB costs 2 MB
// and no time to make. A full flush after each piece makes it independent
// of what came before, so every piece of zeros deflates to the same bytes.
inline QByteArray paddedZeroStream(const QByteArray &prefix, qint64 size)
{
    constexpr qint64 unit = 1 << 20;
    const std::vector<unsigned char> zeros(unit, 0);
    z_stream z {};
    deflateInit(&z, 9);
    QByteArray out;
    const auto feed
        = [&](const void *data, qint64 count, int flush) { deflateInto(z, out, data, count, flush); };
    uLong check = adler32(
        adler32(0, nullptr, 0), reinterpret_cast<const Bytef *>(prefix.constData()), uInt(prefix.size()));
    feed(prefix.constData(), prefix.size(), Z_FULL_FLUSH);
    const qint64 left = size - prefix.size();
    const uLong unitCheck = adler32(adler32(0, nullptr, 0), zeros.data(), uInt(unit));
    if (left / unit > 0) {
        const qsizetype before = out.size();
        feed(zeros.data(), unit, Z_FULL_FLUSH);
        const QByteArray piece = out.mid(before);
        check = adler32_combine(check, unitCheck, z_off_t(unit));
        for (qint64 i = 1; i < left / unit; ++i) {
            out.append(piece);
            check = adler32_combine(check, unitCheck, z_off_t(unit));
        }
    }
    if (const qint64 rest = left % unit; rest > 0) {
        feed(zeros.data(), rest, Z_FULL_FLUSH);
        check = adler32_combine(
            check, adler32(adler32(0, nullptr, 0), zeros.data(), uInt(rest)), z_off_t(rest));
    }
    feed(nullptr, 0, Z_FINISH);
    deflateEnd(&z);
    // The trailer checks the bytes the stream gives, not only those fed.
    qToBigEndian<quint32>(quint32(check), out.data() + out.size() - 4);
    return out;
}

struct Entry
{
    QByteArray name; // as stored (ASCII here)
    QByteArray stream; // the zlib stream
    qint64 size = 0; // the uncompressed size its header states
};

inline Entry entry(const QByteArray &name, const QByteArray &content)
{
    return { name, zlibStream(content), content.size() };
}

inline QByteArray start(int count, quint8 flag)
{
    QByteArray out(ArchiveStartSize, '\0');
    qToLittleEndian<qint32>(count, out.data());
    out[4] = char(flag);
    return out;
}

inline TFileHeaderBlock block(const Entry &e, int number)
{
    TFileHeaderBlock b;
    b.EntryNumber = number;
    b.FileDate = 46000.5;
    b.FileName = e.name;
    b.UncompressedSize = qint32(e.size);
    b.CompressedSize = qint32(e.stream.size());
    return b;
}

// The chained layout, as the writer lays it out.
inline QByteArray chained(const QList<Entry> &entries)
{
    QByteArray out = start(int(entries.size()), 0);
    for (int i = 0; i < entries.size(); ++i) {
        TFileHeaderBlock b = block(entries[i], i + 1);
        b.DataPosition = qint32(out.size() + FileHeaderSize);
        b.LastBytePosition = b.DataPosition + b.CompressedSize - 1;
        b.NextHeaderPosition = b.LastBytePosition + 1;
        const auto bytes = b.Encode();
        out.append(bytes.data(), FileHeaderSize);
        out.append(entries[i].stream);
    }
    return out;
}

// A directory-first archive on one volume whose entries all name the same
// data: a few KB that would unpack count times over.
inline QByteArray overlapping(int count, const QByteArray &stream, qint64 size)
{
    QByteArray out = start(count, 1);
    const qint32 data = qint32(ArchiveStartSize + qint64(count) * FileHeaderSize);
    for (int i = 0; i < count; ++i) {
        TFileHeaderBlock b = block({ "teil" + QByteArray::number(i) + ".bin", stream, size }, i + 1);
        b.FirstVolume = 1;
        b.LastVolume = 1;
        b.DataPosition = data;
        b.LastBytePosition = data + b.CompressedSize - 1;
        b.NextHeaderPosition = qint32(out.size() + FileHeaderSize);
        const auto bytes = b.Encode();
        out.append(bytes.data(), FileHeaderSize);
    }
    out.append(stream);
    return out;
}

} // namespace archivebuilder
