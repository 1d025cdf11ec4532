#pragma once

#include <QString>
#include <QtGlobal>

class QIODevice;

// The value encoding of the VCL component streams, in which stored options,
// filter selections and line items are kept: every value starts with a tag
// byte. Integers take the shortest of tag 2, 3 or 4 (one, two or four
// little-endian bytes, signed); Booleans are the tags 8 and 9; strings are
// tag 6 (plain ASCII below 256 characters: a length byte), 12 (longer plain
// ASCII: a four-byte length) or 20 (anything else: four-byte length, UTF-8).
// A reader accepts every integer tag for an integer; another tag, or a
// stream that ends early, raises EReadError.
void WriteStreamInteger(QIODevice &writer, qint32 value);
void WriteStreamBoolean(QIODevice &writer, bool value);
void WriteStreamString(QIODevice &writer, const QString &value);
qint32 ReadStreamInteger(QIODevice &reader);
bool ReadStreamBoolean(QIODevice &reader);
QString ReadStreamString(QIODevice &reader);
