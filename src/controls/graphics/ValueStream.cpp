/*
 * Writes and reads single tagged values on a QIODevice. A writer puts tag and payload into one
 * byte array and hands it over in one call; a reader takes the tag, derives the payload size from
 * it and fetches the bytes through readExactly(). Nothing is kept between calls but the device's
 * position, so values must be read back in the order and kinds in which they were written. A
 * reader that throws has already consumed the bytes it looked at.
 */
#include "ValueStream.h"

#include "EReadError.h"

#include <QIODevice>

namespace {

constexpr char vaInt8 = 2;
constexpr char vaInt16 = 3;
constexpr char vaInt32 = 4;
constexpr char vaString = 6;
constexpr char vaFalse = 8;
constexpr char vaTrue = 9;
constexpr char vaLString = 12;
constexpr char vaUTF8String = 20;

// Returns exactly `count` bytes or throws, which is why callers may index the result without
// checking its size.
QByteArray readExactly(QIODevice &reader, qint64 count)
{
    const QByteArray bytes = reader.read(count);
    if (bytes.size() != count)
        throw EReadError(QStringLiteral("Stream-Lesefehler"));
    return bytes;
}

quint32 littleEndian(const QByteArray &bytes)
{
    quint32 value = 0;
    // The cast to quint8 keeps bytes from 0x80 up from being sign-extended into the higher bits.
    // The bytes 2C 01 give 0x2C + 0x100 = 300.
    for (int i = 0; i < bytes.size(); ++i)
        value |= quint32(quint8(bytes.at(i))) << (8 * i);
    return value;
}

QByteArray fourBytes(quint32 value)
{
    QByteArray bytes;
    for (int shift = 0; shift < 32; shift += 8)
        bytes.append(char((value >> shift) & 0xFF));
    return bytes;
}

bool plainAscii(const QString &value)
{
    for (const QChar c : value) {
        if (c.unicode() >= 128)
            return false;
    }
    return true;
}

} // namespace

void WriteStreamInteger(QIODevice &writer, qint32 value)
{
    QByteArray bytes;
    // The ranges are signed: 127 fits one byte, while 200 already takes the two-byte form, as C8
    // 00.
    if (value >= -128 && value <= 127)
        bytes.append(vaInt8).append(char(value));
    else if (value >= -32768 && value <= 32767)
        bytes.append(vaInt16).append(char(value & 0xFF)).append(char((value >> 8) & 0xFF));
    else
        bytes.append(vaInt32).append(fourBytes(quint32(value)));
    writer.write(bytes);
}

void WriteStreamBoolean(QIODevice &writer, bool value)
{
    writer.write(QByteArray(1, value ? vaTrue : vaFalse));
}

void WriteStreamString(QIODevice &writer, const QString &value)
{
    QByteArray bytes;
    if (plainAscii(value)) {
        const QByteArray text = value.toLatin1();
        // 255 characters are the most a length byte can hold. An empty string takes this form too,
        // with length 0.
        if (text.size() < 256)
            bytes.append(vaString).append(char(text.size()));
        else
            bytes.append(vaLString).append(fourBytes(quint32(text.size())));
        bytes.append(text);
    } else {
        const QByteArray text = value.toUtf8();
        // The length counts UTF-8 bytes, not characters: "ü" is stored with length 2.
        bytes.append(vaUTF8String).append(fourBytes(quint32(text.size()))).append(text);
    }
    writer.write(bytes);
}

qint32 ReadStreamInteger(QIODevice &reader)
{
    const char tag = readExactly(reader, 1).at(0);
    int size = 0;
    if (tag == vaInt8)
        size = 1;
    else if (tag == vaInt16)
        size = 2;
    else if (tag == vaInt32)
        size = 4;
    else
        throw EReadError(QStringLiteral("Ungültiger Eigenschaftswert"));
    const quint32 value = littleEndian(readExactly(reader, size));
    // Sign-extend the shorter forms.
    if (size == 1)
        return qint8(value);
    // The cast restores the sign: FE FF is read as 65534 and becomes -2.
    if (size == 2)
        return qint16(value);
    return qint32(value);
}

bool ReadStreamBoolean(QIODevice &reader)
{
    const char tag = readExactly(reader, 1).at(0);
    if (tag != vaFalse && tag != vaTrue)
        throw EReadError(QStringLiteral("Ungültiger Eigenschaftswert"));
    return tag == vaTrue;
}

QString ReadStreamString(QIODevice &reader)
{
    const char tag = readExactly(reader, 1).at(0);
    qint64 length = 0;
    // Through quint8, or a length of 128 and more could come out negative.
    if (tag == vaString)
        length = quint8(readExactly(reader, 1).at(0));
    else if (tag == vaLString || tag == vaUTF8String)
        length = littleEndian(readExactly(reader, 4));
    else
        throw EReadError(QStringLiteral("Ungültiger Eigenschaftswert"));
    // A damaged length must not make the reader ask for gigabytes.
    if (length > reader.bytesAvailable())
        throw EReadError(QStringLiteral("Stream-Lesefehler"));
    const QByteArray text = readExactly(reader, length);
    return tag == vaUTF8String ? QString::fromUtf8(text) : QString::fromLatin1(text);
}
