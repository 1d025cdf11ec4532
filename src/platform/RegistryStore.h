#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// One value of the registry stand-in: a text, a 32-bit number or bytes.
struct RegistryValue
{
    enum Type { String, Integer, Binary };

    Type type = String;
    QString text;
    qint32 number = 0;
    QByteArray bytes;

    static RegistryValue fromString(const QString &text);
    static RegistryValue fromInteger(qint32 number);
    static RegistryValue fromBinary(const QByteArray &bytes);

    // The size the Windows registry reports for the value: a text counts its
    // UTF-16 code units and the terminating zero, two bytes each.
    int dataSize() const;
};

// The stand-in for the Windows registry: an ini-like file in the user's
// config folder. Each registry key is a section named by its root and key
// path ("[HKEY_LOCAL_MACHINE\Software\...]"); values are written in the
// notation of .reg files ("Name"="text", "Name"=dword:0000002a,
// "Name"=hex:0a,ff), so a user can read and edit them. Keys and value names
// compare without regard to case, as in the registry.
//
// Nothing here raises: a missing, unreadable or damaged file reads as an
// empty registry, a value that cannot be parsed reads as missing (and is
// kept in the file untouched), and writes that fail return false.
class RegistryStore
{
public:
    enum class Root { LocalMachine, CurrentUser, ClassesRoot };

    explicit RegistryStore(QString filePath);

    // "Registry.ini" in QStandardPaths::AppConfigLocation.
    static QString defaultFilePath();
    static QString rootName(Root root);

    QString filePath() const { return m_filePath; }

    // A key exists when it has a section of its own or any key below it has.
    bool keyExists(Root root, const QString &key) const;
    // Creates the key's section when missing; false when the file cannot be written.
    bool createKey(Root root, const QString &key);
    // nullopt when the key or the value is missing or its data cannot be read.
    std::optional<RegistryValue> value(Root root, const QString &key, const QString &name) const;
    bool setValue(Root root, const QString &key, const QString &name, const RegistryValue &value);

private:
    struct Line
    {
        QString name; // empty for comments and blank lines
        QString raw;
    };
    struct Section
    {
        QString name;
        QString header; // the header line as read, kept when the section is unchanged
        QList<Line> lines;
    };
    struct Contents
    {
        QList<Line> preamble;
        QList<Section> sections;
    };

    static QString sectionName(Root root, const QString &key);
    Contents load() const;
    bool save(const Contents &contents) const;
    static Section *findSection(Contents &contents, const QString &name);

    QString m_filePath;
};
