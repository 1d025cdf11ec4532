/*
 * Keeps registry keys and values in a text file written in .reg notation. Each lookup or change
 * reads the whole file with load and works on the contents in memory; a change then writes
 * everything back with save, so nothing is cached between calls. Every line is held in its raw
 * form beside the name parsed from it, which lets comments, blank lines and unreadable lines
 * survive a rewrite. The helpers at the top translate between values and their text, and reading
 * and writing must stay each other's inverse.
 */
#include "RegistryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <utility>

namespace {

// A quoted token of the .reg notation with the escapes \\ and \" (and \r, \n,
// which .reg files cannot hold but our texts may). Returns the text and moves
// pos past the closing quote; nullopt when the token is not well formed.
std::optional<QString> readQuoted(const QString &line, qsizetype &pos)
{
    if (pos >= line.size() || line[pos] != QLatin1Char('"'))
        return std::nullopt;
    QString text;
    for (++pos; pos < line.size(); ++pos) {
        const QChar c = line[pos];
        if (c == QLatin1Char('"')) {
            ++pos;
            return text;
        }
        if (c != QLatin1Char('\\')) {
            text += c;
            continue;
        }
        // A backslash at the very end has nothing to escape, so the token is malformed.
        if (++pos >= line.size())
            return std::nullopt;
        switch (line[pos].unicode()) {
        case '\\':
            text += QLatin1Char('\\');
            break;
        case '"':
            text += QLatin1Char('"');
            break;
        case 'n':
            text += QLatin1Char('\n');
            break;
        case 'r':
            text += QLatin1Char('\r');
            break;
        // An unknown escape rejects the whole token: "C:\\Temp" reads as C:\Temp, but "C:\Temp"
        // with a single backslash is refused because of \T.
        default:
            return std::nullopt;
        }
    }
    // The line ended before a closing quote came.
    return std::nullopt;
}

// The inverse of readQuoted: a character escaped here must have its case there, or a saved value
// could not be read again. The text a"b becomes "a\"b".
QString quoted(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '"':
            out += QLatin1String("\\\"");
            break;
        // A real line break would end the line in the file, and load would take the remainder for
        // a separate entry.
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        default:
            out += c;
        }
    }
    return out + QLatin1Char('"');
}

// Splits a value line into its name and the text after "=". The name is
// quoted as in .reg files, "@" (the key's default value) or, for lines a user
// typed by hand, plain text up to the "=".
std::optional<std::pair<QString, QString>> splitValueLine(const QString &line)
{
    qsizetype pos = 0;
    QString name;
    // A quoted name is read as a token first, so it may itself contain "=", which an unquoted name
    // cannot.
    if (line.startsWith(QLatin1Char('"'))) {
        const auto quotedName = readQuoted(line, pos);
        if (!quotedName)
            return std::nullopt;
        name = *quotedName;
        while (pos < line.size() && line[pos].isSpace())
            ++pos;
        if (pos >= line.size() || line[pos] != QLatin1Char('='))
            return std::nullopt;
    } else {
        pos = line.indexOf(QLatin1Char('='));
        // Refuses a line without "=" (-1) as well as one that starts with it (0), which has no
        // name.
        if (pos <= 0)
            return std::nullopt;
        name = line.left(pos).trimmed();
        if (name == QLatin1String("@"))
            name.clear();
    }
    // In both branches pos stands on the "=", so the data starts one character later.
    return std::make_pair(name, line.mid(pos + 1).trimmed());
}

// The start of the data decides the type. Data that begins like a quoted text, a dword or a hex
// list but is malformed gives nullopt; it does not fall back to plain text.
std::optional<RegistryValue> parseValue(const QString &data)
{
    if (data.startsWith(QLatin1Char('"'))) {
        qsizetype pos = 0;
        const auto text = readQuoted(data, pos);
        // The closing quote must be the last character, so "abc"x is refused.
        if (!text || pos != data.size())
            return std::nullopt;
        return RegistryValue::fromString(*text);
    }
    if (data.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
        const QString digits = data.mid(6).trimmed();
        bool ok = false;
        const uint number = digits.toUInt(&ok, 16);
        // At most eight digits are taken, even if further ones were only leading zeros.
        if (!ok || digits.isEmpty() || digits.size() > 8)
            return std::nullopt;
        // The cast keeps the 32 bits: dword:ffffffff becomes -1, and formatValue turns that back
        // into the same digits.
        return RegistryValue::fromInteger(static_cast<qint32>(number));
    }
    if (data.startsWith(QLatin1String("hex:"), Qt::CaseInsensitive)) {
        QByteArray bytes;
        const QString list = data.mid(4).trimmed();
        // Splitting an empty text would give one empty piece, which the loop refuses, so a value
        // without bytes is handled before it.
        if (list.isEmpty())
            return RegistryValue::fromBinary(bytes);
        for (const QString &piece : list.split(QLatin1Char(','))) {
            bool ok = false;
            const QString digits = piece.trimmed();
            const uint byte = digits.toUInt(&ok, 16);
            // Each piece is one byte of one or two digits: "01,ff" gives 1 and 255, while "100" or
            // an empty piece between two commas fails the whole value.
            if (!ok || digits.isEmpty() || digits.size() > 2)
                return std::nullopt;
            bytes.append(static_cast<char>(byte));
        }
        return RegistryValue::fromBinary(bytes);
    }
    // A text typed by hand without quotes.
    return RegistryValue::fromString(data);
}

QString formatValue(const RegistryValue &value)
{
    switch (value.type) {
    case RegistryValue::Integer:
        // Written unsigned and padded to eight digits: 26 becomes dword:0000001a and -1 becomes
        // dword:ffffffff.
        return QStringLiteral("dword:%1").arg(static_cast<quint32>(value.number), 8, 16, QLatin1Char('0'));
    case RegistryValue::Binary: {
        QStringList pieces;
        // The cast to uchar keeps bytes from 80 up from turning negative where char is signed, so
        // each takes exactly two digits.
        for (const char byte : value.bytes)
            pieces << QStringLiteral("%1").arg(static_cast<uchar>(byte), 2, 16, QLatin1Char('0'));
        return QStringLiteral("hex:") + pieces.join(QLatin1Char(','));
    }
    case RegistryValue::String:
        break;
    }
    return quoted(value.text);
}

// The empty name stands for the key's default value and is written as a bare @, which
// splitValueLine turns back into the empty name.
QString formatLine(const QString &name, const RegistryValue &value)
{
    return (name.isEmpty() ? QStringLiteral("@") : quoted(name)) + QLatin1Char('=') + formatValue(value);
}

// A key path without leading, trailing or doubled backslashes.
QString normalizedKey(const QString &key)
{
    QStringList parts = key.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    return parts.join(QLatin1Char('\\'));
}

} // namespace

// Only the field that belongs to the type is filled, here and in the two functions below, so
// readers must look at the type first.
RegistryValue RegistryValue::fromString(const QString &text)
{
    RegistryValue value;
    value.type = String;
    value.text = text;
    return value;
}

RegistryValue RegistryValue::fromInteger(qint32 number)
{
    RegistryValue value;
    value.type = Integer;
    value.number = number;
    return value;
}

RegistryValue RegistryValue::fromBinary(const QByteArray &bytes)
{
    RegistryValue value;
    value.type = Binary;
    value.bytes = bytes;
    return value;
}

// Sizes as the registry counts them: a text takes two bytes per UTF-16 unit plus a closing null,
// so "abc" counts 8 and the empty text 2.
int RegistryValue::dataSize() const
{
    switch (type) {
    case Integer:
        return 4;
    case Binary:
        return static_cast<int>(bytes.size());
    case String:
        break;
    }
    return static_cast<int>((text.size() + 1) * 2);
}

RegistryStore::RegistryStore(QString filePath)
    : m_filePath(std::move(filePath))
{ }

QString RegistryStore::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
        + QStringLiteral("/Registry.ini");
}

QString RegistryStore::rootName(Root root)
{
    switch (root) {
    case Root::LocalMachine:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    case Root::CurrentUser:
        return QStringLiteral("HKEY_CURRENT_USER");
    case Root::ClassesRoot:
        return QStringLiteral("HKEY_CLASSES_ROOT");
    }
    return {};
}

QString RegistryStore::sectionName(Root root, const QString &key)
{
    const QString path = normalizedKey(key);
    return path.isEmpty() ? rootName(root) : rootName(root) + QLatin1Char('\\') + path;
}

RegistryStore::Contents RegistryStore::load() const
{
    Contents contents;
    QFile file(m_filePath);
    // A file that cannot be opened counts as empty, which is also the state before the first save.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return contents;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    Section *current = nullptr;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString raw = lines[i];
        if (raw.endsWith(QLatin1Char('\r')))
            raw.chop(1);
        // The final line break leaves an empty last piece after the split; keeping it would add a
        // blank line with every load and save.
        if (i == lines.size() - 1 && raw.isEmpty())
            break; // the file's final line break
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            Section section;
            section.name = line.mid(1, line.size() - 2).trimmed();
            section.header = raw;
            contents.sections.append(section);
            // The pointer is taken anew after each append, since appending can move the sections
            // in memory.
            current = &contents.sections.last();
            continue;
        }
        Line entry;
        entry.raw = raw;
        // Blank lines, comments and lines that cannot be split keep an empty name: lookups pass
        // over them, save still writes them. The default value is therefore stored as "@", not as
        // an empty name.
        if (!line.isEmpty() && !line.startsWith(QLatin1Char(';')) && !line.startsWith(QLatin1Char('#'))) {
            if (const auto split = splitValueLine(line))
                entry.name = split->first.isEmpty() ? QStringLiteral("@") : split->first;
        }
        (current ? current->lines : contents.preamble).append(entry);
    }
    return contents;
}

bool RegistryStore::save(const Contents &contents) const
{
    QString text;
    auto appendLines = [&text](const QList<Line> &lines) {
        for (const Line &line : lines)
            text += line.raw + QLatin1Char('\n');
    };
    appendLines(contents.preamble);
    for (const Section &section : contents.sections) {
        // Sections read from the file keep their header as it was written; those created in memory
        // have none, so it is built from the name.
        text += (section.header.isEmpty() ? QLatin1Char('[') + section.name + QLatin1Char(']')
                                          : section.header)
            + QLatin1Char('\n');
        appendLines(section.lines);
    }
    const QFileInfo info(m_filePath);
    // The settings folder may not exist before the first save.
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    // QSaveFile writes to a temporary file and replaces the old one only in commit, so a failed
    // write leaves the previous file intact and makes commit return false.
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    return file.commit();
}

// Key names ignore case, and of several sections with one name the first is used. The pointer
// leads into contents and holds only until its list of sections changes.
RegistryStore::Section *RegistryStore::findSection(Contents &contents, const QString &name)
{
    for (Section &section : contents.sections) {
        if (section.name.compare(name, Qt::CaseInsensitive) == 0)
            return &section;
    }
    return nullptr;
}

bool RegistryStore::keyExists(Root root, const QString &key) const
{
    const QString name = sectionName(root, key);
    // A section further down proves its parents exist: [HKEY_CURRENT_USER\Software\App] makes
    // Software a key too. The added backslash keeps Soft from matching Software.
    const QString below = name + QLatin1Char('\\');
    const Contents contents = load();
    for (const Section &section : contents.sections) {
        if (section.name.compare(name, Qt::CaseInsensitive) == 0
            || section.name.startsWith(below, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool RegistryStore::createKey(Root root, const QString &key)
{
    Contents contents = load();
    const QString name = sectionName(root, key);
    // An existing section counts as success and the file is not written. A key known only through
    // its subkeys has no section yet and gets one.
    if (findSection(contents, name))
        return true;
    Section section;
    section.name = name;
    contents.sections.append(section);
    return save(contents);
}

// A missing key, a missing name and unreadable data all give nullopt, so the caller cannot tell
// them apart.
std::optional<RegistryValue> RegistryStore::value(Root root, const QString &key, const QString &name) const
{
    Contents contents = load();
    const Section *section = findSection(contents, sectionName(root, key));
    if (!section)
        return std::nullopt;
    const QString wanted = name.isEmpty() ? QStringLiteral("@") : name;
    // The last of several lines for one name wins, as a hand-edited file expects.
    for (qsizetype i = section->lines.size() - 1; i >= 0; --i) {
        const Line &line = section->lines[i];
        if (line.name.isEmpty() || line.name.compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        // load keeps only the name and the raw line, so the data is parsed here. If the last
        // matching line is unreadable, earlier ones are not tried.
        const auto split = splitValueLine(line.raw.trimmed());
        return split ? parseValue(split->second) : std::nullopt;
    }
    return std::nullopt;
}

// Rewrites the line that value would read, or adds one, and creates the section when the key is
// new. True means the file was saved.
bool RegistryStore::setValue(Root root, const QString &key, const QString &name, const RegistryValue &value)
{
    Contents contents = load();
    const QString sectionText = sectionName(root, key);
    Section *section = findSection(contents, sectionText);
    if (!section) {
        Section fresh;
        fresh.name = sectionText;
        contents.sections.append(fresh);
        section = &contents.sections.last();
    }
    const QString wanted = name.isEmpty() ? QStringLiteral("@") : name;
    bool replaced = false;
    for (qsizetype i = section->lines.size() - 1; i >= 0; --i) {
        Line &line = section->lines[i];
        if (line.name.isEmpty() || line.name.compare(wanted, Qt::CaseInsensitive) != 0)
            continue;
        if (!replaced) {
            // Keep the spelling the file has: names ignore case.
            line.raw = formatLine(line.name == QLatin1String("@") ? QString() : line.name, value);
            replaced = true;
        } else {
            section->lines.removeAt(i);
        }
    }
    if (!replaced) {
        Line line;
        line.name = wanted;
        line.raw = formatLine(name, value);
        // Before the blank lines that end the section, so the file stays tidy.
        qsizetype at = section->lines.size();
        while (at > 0 && section->lines[at - 1].raw.trimmed().isEmpty())
            --at;
        section->lines.insert(at, line);
    }
    return save(contents);
}
