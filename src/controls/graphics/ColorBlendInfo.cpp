#include "ColorBlendInfo.h"

#include "EReadError.h"

#include <QBuffer>
#include <QIODevice>

#include <cctype>

namespace {

constexpr char vaFalse = 8;
constexpr char vaTrue = 9;
constexpr char vaInt8 = 2;
constexpr char vaInt16 = 3;
constexpr char vaInt32 = 4;

void WriteInteger(QIODevice &writer, qint32 value)
{
    QByteArray bytes;
    if (value >= -128 && value <= 127) {
        bytes.append(vaInt8).append(char(value));
    } else if (value >= -32768 && value <= 32767) {
        bytes.append(vaInt16).append(char(value & 0xFF)).append(char((value >> 8) & 0xFF));
    } else {
        bytes.append(vaInt32);
        for (int shift = 0; shift < 32; shift += 8)
            bytes.append(char((quint32(value) >> shift) & 0xFF));
    }
    writer.write(bytes);
}

QByteArray ReadExactly(QIODevice &reader, int count)
{
    const QByteArray bytes = reader.read(count);
    if (bytes.size() != count)
        throw EReadError(QStringLiteral("Stream-Lesefehler"));
    return bytes;
}

qint32 ReadInteger(QIODevice &reader)
{
    const char tag = ReadExactly(reader, 1).at(0);
    int size = 0;
    if (tag == vaInt8)
        size = 1;
    else if (tag == vaInt16)
        size = 2;
    else if (tag == vaInt32)
        size = 4;
    else
        throw EReadError(QStringLiteral("Ungültiger Eigenschaftswert"));
    const QByteArray bytes = ReadExactly(reader, size);
    quint32 value = 0;
    for (int i = 0; i < size; ++i)
        value |= quint32(quint8(bytes.at(i))) << (8 * i);
    // Sign-extend the shorter forms.
    if (size == 1)
        return qint8(value);
    if (size == 2)
        return qint16(value);
    return qint32(value);
}

} // namespace

void WriteColorBlendInfo(QIODevice &writer, const TColorBlendInfo &info)
{
    WriteInteger(writer, info.BlendFill);
    WriteInteger(writer, info.Color1);
    WriteInteger(writer, info.Color2);
    WriteInteger(writer, info.Alpha1);
    WriteInteger(writer, info.Alpha2);
    writer.write(QByteArray(1, info.Enabled ? vaTrue : vaFalse));
}

void ReadColorBlendInfo(QIODevice &reader, TColorBlendInfo &info)
{
    TColorBlendInfo read;
    read.BlendFill = TBlendFillType(quint8(ReadInteger(reader)));
    read.Color1 = ReadInteger(reader);
    read.Color2 = ReadInteger(reader);
    read.Alpha1 = quint8(ReadInteger(reader));
    read.Alpha2 = quint8(ReadInteger(reader));
    read.Enabled = ReadExactly(reader, 1).at(0) == vaTrue;
    info = read;
}

QString ColorBlendInfoToText(const TColorBlendInfo &info)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    WriteColorBlendInfo(buffer, info);
    return QString::fromLatin1(buffer.data().toHex().toUpper());
}

bool ColorBlendInfoFromText(const QString &text, TColorBlendInfo &info)
{
    if (text.size() % 2 != 0)
        return false;
    for (const QChar c : text) {
        if (!isxdigit(c.unicode() < 128 ? c.toLatin1() : 'x'))
            return false;
    }
    QByteArray bytes = QByteArray::fromHex(text.toLatin1());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    try {
        ReadColorBlendInfo(buffer, info);
    } catch (const EReadError &) {
        return false;
    }
    return true;
}
