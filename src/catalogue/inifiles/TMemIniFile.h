#pragma once

#include "FileErrors.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// A point in time as the settings store it: days since 30.12.1899, the
// fraction being the time of day.
using TDateTime = double;

// An integer in the form of the settings files: decimal, or hexadecimal
// after "0x" or "$" (which may use all 32 bits), with an optional sign.
bool TryStrToInt(const QString &text, int &value);

// A settings file could not be written back.
class EIniFileError : public EFileError
{
public:
    using EFileError::EFileError;
};

// A settings file held in memory: read whole when the object is made,
// changed in memory, and written back (atomically, UTF-8) by UpdateFile.
//
// File form: "[name]" opens a section, "key=value" holds a value. Reading
// trims every line, the section names, and key and value of a key line;
// empty lines, comment lines (";") and lines before the first section are
// dropped; a line without "=" is kept as it stands. A section that appears
// twice is read as one. Section and key names are compared without regard
// to case. Writing gives each section as its bracketed name, its lines and
// an empty line, sections and keys in the order in which they were first
// created.
class TMemIniFile
{
public:
    // An absent or unreadable file gives empty settings.
    explicit TMemIniFile(const QString &fileName);
    virtual ~TMemIniFile();
    TMemIniFile(const TMemIniFile &) = delete;
    TMemIniFile &operator=(const TMemIniFile &) = delete;

    QString FileName() const { return FFileName; }

    QString ReadString(const QString &section, const QString &key, const QString &defaultValue) const;
    void WriteString(const QString &section, const QString &key, const QString &value);
    // Decimal, or hexadecimal after "0x" or "$"; a value that is not a
    // 32-bit number gives the default.
    int ReadInteger(const QString &section, const QString &key, int defaultValue) const;
    // The same, and a number outside minimum to maximum reads as absent too:
    // a file edited by hand must not make a caller allocate or count
    // without bound.
    int ReadInteger(
        const QString &section, const QString &key, int defaultValue, int minimum, int maximum) const;
    void WriteInteger(const QString &section, const QString &key, int value);
    // "1" and "0"; any number other than 0 reads as true, a value that is
    // no number gives the default.
    bool ReadBool(const QString &section, const QString &key, bool defaultValue) const;
    void WriteBool(const QString &section, const QString &key, bool value);
    // Date and time in the German form "dd.MM.yyyy hh:mm:ss" (the time left
    // out at midnight); an unreadable text gives the default.
    TDateTime ReadDateTime(const QString &section, const QString &key, TDateTime defaultValue) const;
    void WriteDateTime(const QString &section, const QString &key, TDateTime value);
    // Two hexadecimal digits per byte, upper case, no separators (either
    // case is read). Returns the number of bytes read; a value of odd
    // length or with other characters reads as absent (0, data empty).
    int ReadBinaryStream(const QString &section, const QString &key, QByteArray &data) const;
    void WriteBinaryStream(const QString &section, const QString &key, const QByteArray &data);

    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;
    // The keys of a section in file order.
    QStringList ReadSection(const QString &section) const;
    QStringList ReadSections() const;
    // The lines of a section as written ("key=value", or a line without "=").
    QStringList ReadSectionValues(const QString &section) const;
    void EraseSection(const QString &section);
    void DeleteKey(const QString &section, const QString &key);
    void Clear();

    // The whole file as UpdateFile writes it, and its replacement.
    QString GetText() const;
    void SetText(const QString &text);

    // Writes the settings to the file, replacing it only once the new one
    // is complete. Raises EIniFileError when that fails.
    void UpdateFile();
    // Gives the object another file; with reload the settings are read from it.
    void Rename(const QString &fileName, bool reload);

private:
    struct Line
    {
        QString key;
        QString value; // the whole text of a line without "="
        bool hasKey = true;
    };
    struct Section
    {
        QString name;
        QList<Line> lines;
        // Case-folded key to the first line with that key.
        QHash<QString, qsizetype> keys;
    };

    void LoadValues();
    const Section *FindSection(const QString &name) const;
    Section *FindSection(const QString &name);
    Section &AddSection(const QString &name);
    static int FindKey(const Section &section, const QString &key);
    static void IndexKeys(Section &section);
    void IndexSections();

    QString FFileName;
    QList<Section> FSections;
    // Case-folded section name to its place in FSections: files with tens
    // of thousands of sections load in linear time.
    QHash<QString, qsizetype> FSectionIndex;
};
