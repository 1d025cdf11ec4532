/*
 * Adds raw buffers, integer lists, sets and fonts to the text settings. Buffers, sets and lists
 * pass as bytes through the base class's hexadecimal form, while a font is spread over four text
 * and number keys. Stored lengths are checked before bytes are copied, so a damaged value cannot
 * write past the caller's buffer.
 */
#include "TMyMemIniFile.h"

#include "SettingsTextLimits.h"

#include <QtEndian>

#include <cstring>

namespace {

const QString KeyName = QStringLiteral("Name");
const QString KeySize = QStringLiteral("Size");
const QString KeyStyle = QStringLiteral("Style");
const QString KeyColor = QStringLiteral("Color");

} // namespace

bool TMyMemIniFile::ReadBoolValue(const QString &section, const QString &key, bool defaultValue) const
{
    return ReadBool(section, key, defaultValue);
}

void TMyMemIniFile::WriteBoolValue(const QString &section, const QString &key, bool value)
{
    WriteBool(section, key, value);
}

int TMyMemIniFile::ReadBinarySize(const QString &section, const QString &key) const
{
    QByteArray data;
    return ReadBinaryStream(section, key, data);
}

bool TMyMemIniFile::ReadBinary(const QString &section, const QString &key, void *buffer, int size) const
{
    QByteArray data;
    // A missing value also reads as 0 bytes, so a size of 0 has to be refused or it would count as
    // found.
    if (ReadBinaryStream(section, key, data) != size || size <= 0)
        return false;
    std::memcpy(buffer, data.constData(), size_t(size));
    return true;
}

void TMyMemIniFile::WriteBinary(const QString &section, const QString &key, const void *buffer, int size)
{
    // Negative sizes become 0, since QByteArray would otherwise measure the buffer up to a null
    // byte.
    WriteBinaryStream(section, key, QByteArray(static_cast<const char *>(buffer), qMax(size, 0)));
}

void TMyMemIniFile::ReadIntList(const QString &section, const QString &key, QList<int> &list) const
{
    list.clear();
    QByteArray data;
    const int size = ReadBinaryStream(section, key, data);
    if (size < 4)
        return;
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    const qint32 count = qFromLittleEndian<qint32>(bytes);
    // Bytes beyond the last full integer are ignored: 14 bytes hold the count and two values.
    const int stored = (size - 4) / 4;
    // The smaller number wins: a count of 1000 with two stored values gives two, and a negative
    // count gives none.
    for (int i = 0; i < qMin<qint64>(count, stored); ++i)
        list.append(qFromLittleEndian<qint32>(bytes + 4 + 4 * i));
}

void TMyMemIniFile::WriteIntList(const QString &section, const QString &key, const QList<int> &list)
{
    // One integer more than the list, for the count: 5 and -1 become "0200000005000000FFFFFFFF",
    // an empty list "00000000".
    QByteArray data(4 * (list.size() + 1), '\0');
    auto *bytes = reinterpret_cast<uchar *>(data.data());
    qToLittleEndian<qint32>(qint32(list.size()), bytes);
    for (int i = 0; i < list.size(); ++i)
        qToLittleEndian<qint32>(list[i], bytes + 4 + 4 * i);
    WriteBinaryStream(section, key, data);
}

bool TMyMemIniFile::ReadSet(const QString &section, const QString &key, TSet40 &set) const
{
    return ReadBinary(section, key, set.Bytes(), TSet40::ByteCount);
}

void TMyMemIniFile::WriteSet(const QString &section, const QString &key, const TSet40 &set)
{
    WriteBinary(section, key, set.Bytes(), TSet40::ByteCount);
}

// Each key falls back on its own, so a bad size does not discard a valid name.
void TMyMemIniFile::LoadFont(const QString &section, TFont &font, int defaultSize) const
{
    font.Name = ReadBoundedString(*this, section, KeyName, QStringLiteral("Arial"), settingslimits::FontName);
    // The largest size a desktop font takes; the style is its four flags.
    font.Size = ReadInteger(section, KeySize, defaultSize, 1, 1638);
    font.Style = ReadInteger(section, KeyStyle, 0, 0, 15);
    // Read without a range, because colours with the top bit set are negative numbers here.
    font.Color = ReadInteger(section, KeyColor, 0);
}

// Nothing is checked on writing; a size or style outside LoadFont's ranges reads back as the
// default.
void TMyMemIniFile::SaveFont(const QString &section, const TFont &font)
{
    WriteString(section, KeyName, font.Name);
    WriteInteger(section, KeySize, font.Size);
    WriteInteger(section, KeyStyle, font.Style);
    WriteInteger(section, KeyColor, font.Color);
}
