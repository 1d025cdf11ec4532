#pragma once

#include "TFont.h"
#include "TMemIniFile.h"
#include "TSet40.h"

#include <QList>

// The program's settings file (both ProgramIni and DatabaseIni): an
// in-memory settings file with the value forms every window uses to store
// itself the same way:
//   Boolean      "1" / "0"
//   binary       two upper-case hexadecimal digits per byte
//   set          a binary value of exactly 5 bytes (TSet40)
//   integer list a binary value: the count, then the values, each a 32-bit
//                little-endian integer
//   font         the keys "Name", "Size", "Style" and "Color" of one section
// A missing key, or a value that is not valid for its form, yields the
// caller's default and changes nothing; nothing here raises. The state of
// forms and controls is stored by the helpers of TMyMemIniFileControls.h.
class TMyMemIniFile : public TMemIniFile
{
public:
    using TMemIniFile::TMemIniFile;

    bool ReadBoolValue(const QString &section, const QString &key, bool defaultValue) const;
    void WriteBoolValue(const QString &section, const QString &key, bool value);

    // The number of bytes of a binary value; 0 when it is missing, empty or
    // no valid binary value.
    int ReadBinarySize(const QString &section, const QString &key) const;
    // True only when the stored value has exactly `size` bytes; they are then
    // copied into the buffer, which is otherwise left untouched.
    bool ReadBinary(const QString &section, const QString &key, void *buffer, int size) const;
    void WriteBinary(const QString &section, const QString &key, const void *buffer, int size);

    // Empties the list, then appends the stored values: as many as the
    // stored count says, but never more than the value holds.
    void ReadIntList(const QString &section, const QString &key, QList<int> &list) const;
    void WriteIntList(const QString &section, const QString &key, const QList<int> &list);

    // A stored value that is not exactly 5 bytes leaves the set unchanged
    // and gives false.
    bool ReadSet(const QString &section, const QString &key, TSet40 &set) const;
    void WriteSet(const QString &section, const QString &key, const TSet40 &set);

    // "Name" (default "Arial"), "Size" (default the given size), "Style"
    // (default 0), "Color" (default 0, black), read in this order.
    void LoadFont(const QString &section, TFont &font, int defaultSize) const;
    void SaveFont(const QString &section, const TFont &font);
};
