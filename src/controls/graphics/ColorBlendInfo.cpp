/*
 * Turns a fill description into a binary record and back, and into the same bytes spelled as
 * hexadecimal text. The text functions only run the stream functions over a memory buffer, so the
 * field order of writer and reader must change together.
 */
#include "ColorBlendInfo.h"

#include "EReadError.h"
#include "ValueStream.h"

#include <QBuffer>
#include <QIODevice>

#include <cctype>

void WriteColorBlendInfo(QIODevice &writer, const TColorBlendInfo &info)
{
    WriteStreamInteger(writer, info.BlendFill);
    WriteStreamInteger(writer, info.Color1);
    WriteStreamInteger(writer, info.Color2);
    WriteStreamInteger(writer, info.Alpha1);
    WriteStreamInteger(writer, info.Alpha2);
    WriteStreamBoolean(writer, info.Enabled);
}

void ReadColorBlendInfo(QIODevice &reader, TColorBlendInfo &info)
{
    TColorBlendInfo read;
    read.BlendFill = TBlendFillType(quint8(ReadStreamInteger(reader)));
    read.Color1 = ReadStreamInteger(reader);
    read.Color2 = ReadStreamInteger(reader);
    read.Alpha1 = quint8(ReadStreamInteger(reader));
    read.Alpha2 = quint8(ReadStreamInteger(reader));
    // The flag byte: anything but the tag of true reads as false.
    const QByteArray flag = reader.read(1);
    // At the end of the stream the read gives an empty array, so the size is tested before the
    // byte is looked at.
    if (flag.size() != 1)
        throw EReadError(QStringLiteral("Stream-Lesefehler"));
    read.Enabled = flag.at(0) == 9;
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
    // QByteArray::fromHex skips characters that are no hex digits and accepts odd lengths, so both
    // are refused beforehand. An empty text passes these tests and fails in the read.
    if (text.size() % 2 != 0)
        return false;
    for (const QChar c : text) {
        // A character beyond ASCII is replaced by 'x', itself no hex digit, because isxdigit is
        // undefined for negative values.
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
