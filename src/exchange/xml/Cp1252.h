#pragma once

#include <QByteArray>
#include <QString>

#include <string>

// The exchange files' code page, windows-1252. The two tables (byte to
// character and character to byte) are built once through the system's
// iconv; afterwards each conversion is a table look-up, so writing and
// reading a large catalogue never calls iconv per value. A character the
// code page lacks becomes "?"; the five bytes it leaves undefined stand for
// the control characters of the same value, as the system's own conversion
// has always read them, so that they survive a round trip.
namespace cp1252 {

// The byte of the character; 0 when the code page has none (the caller
// writes "?"). ASCII maps to itself.
unsigned char ByteOf(char16_t character);
// The character of a byte.
char16_t CharOf(unsigned char byte);

QString Decode(const char *bytes, qsizetype size);
inline QString Decode(const std::string &bytes)
{
    return Decode(bytes.data(), qsizetype(bytes.size()));
}
QByteArray Encode(const QString &text);

} // namespace cp1252
