/*
 * Parses an INI text into a list of sections, each a list of lines, and turns that list back into
 * text. Two levels of hash indexes lead from case-folded names to positions in these lists, so
 * code that removes an element has to rebuild the index, while appending just adds an entry. The
 * typed readers and writers convert to and from text and reach the data through ReadString and
 * WriteString. Changes stay in memory until UpdateFile replaces the file.
 */
#include "TMemIniFile.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <cctype>
#include <cerrno>
#include <cmath>

namespace {

// Names compare without regard to case; this is the form they are looked
// up by.
QString NameKey(const QString &name)
{
    return name.toCaseFolded();
}

} // namespace

// A hexadecimal number may use all 32 bits, so that $FF000005 is a system
// colour.
bool TryStrToInt(const QString &text, int &value)
{
    // Takes the sign, then the base prefix, then the digits; value is set only on success.
    int pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == u'-' || text[pos] == u'+')) {
        negative = text[pos] == u'-';
        ++pos;
    }
    int base = 10;
    if (pos < text.size() && text[pos] == u'$') {
        base = 16;
        ++pos;
    } else if (pos + 1 < text.size() && text[pos] == u'0'
        && (text[pos + 1] == u'x' || text[pos + 1] == u'X')) {
        base = 16;
        pos += 2;
    }
    // An empty text, or a sign or prefix alone such as "-" or "$", is no number.
    if (pos >= text.size())
        return false;
    quint64 number = 0;
    for (; pos < text.size(); ++pos) {
        const char16_t c = text[pos].unicode();
        // Starting at base makes a character that is no digit fail the check below, as "A" does in
        // a decimal number.
        int digit = base;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit >= base)
            return false;
        // Checked after each digit, the number stays within 32 bits before the next step, so the
        // 64-bit product cannot overflow.
        number = number * base + digit;
        if (number > 0xFFFFFFFFull)
            return false;
    }
    if (base == 10) {
        // Decimal numbers must fit a signed int: "-2147483648" passes, "2147483648" does not.
        if (number > (negative ? 2147483648ull : 2147483647ull))
            return false;
        value = negative ? int(-qint64(number)) : int(number);
        return true;
    }
    // The 32 bits are reinterpreted as signed: "$FF000005" gives -16777211, and "-$1" gives -1.
    const quint32 bits = quint32(number);
    value = int(negative ? quint32(0) - bits : bits);
    return true;
}

namespace {

bool HexToBytes(const QString &text, QByteArray &data)
{
    if (text.size() % 2 != 0)
        return false;
    // Characters outside Latin-1 do not survive the conversion, which the comparison with the
    // original text detects.
    const QByteArray latin = text.toLatin1();
    if (QString::fromLatin1(latin) != text)
        return false;
    // QByteArray::fromHex skips invalid characters instead of failing, so they have to be refused
    // beforehand.
    for (char c : latin)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    data = QByteArray::fromHex(latin);
    return true;
}

const QDate DayZero(1899, 12, 30);

QString DateTimeToText(TDateTime value)
{
    // Rounding down keeps the fraction positive before day zero too: -0.25 is day -1 plus 0.75,
    // thus 29.12.1899 18:00:00.
    const double days = std::floor(value);
    const QDate date = DayZero.addDays(qint64(days));
    // A fraction just below a full day can round up to 86400000, which is no time of day; it is
    // held at the last millisecond of the same day.
    qint64 ms = std::llround((value - days) * 86400000.0);
    if (ms >= 86400000)
        ms = 86399999;
    const QTime time = QTime::fromMSecsSinceStartOfDay(int(ms));
    QString text = date.toString(QStringLiteral("dd.MM.yyyy"));
    if (ms > 0)
        text += QLatin1Char(' ') + time.toString(QStringLiteral("hh:mm:ss"));
    return text;
}

bool TextToDateTime(const QString &text, TDateTime &value)
{
    static const QRegularExpression form(
        QStringLiteral(R"(^(\d{1,2})\.(\d{1,2})\.(\d{2}|\d{4})(?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?$)"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return false;
    int year = match.captured(3).toInt();
    // Two-digit years fall between 1950 and 2049: "49" is 2049, "50" is 1950.
    if (match.captured(3).size() == 2)
        year += year < 50 ? 2000 : 1900;
    // The pattern checks only the number of digits; QDate refuses days such as 31.02., and QTime
    // below refuses hours such as 24.
    const QDate date(year, match.captured(2).toInt(), match.captured(1).toInt());
    if (!date.isValid())
        return false;
    QTime time(0, 0);
    if (match.hasCaptured(4)) {
        time = QTime(match.captured(4).toInt(), match.captured(5).toInt(),
            match.hasCaptured(6) ? match.captured(6).toInt() : 0);
        if (!time.isValid())
            return false;
    }
    // The inverse of DateTimeToText: "31.12.1899 12:00" gives 1.5.
    value = double(DayZero.daysTo(date)) + time.msecsSinceStartOfDay() / 86400000.0;
    return true;
}

} // namespace

TMemIniFile::TMemIniFile(const QString &fileName)
    : FFileName(fileName)
{
    LoadValues();
}

TMemIniFile::~TMemIniFile() = default;

void TMemIniFile::LoadValues()
{
    // Cleared before the file is opened, so that a failed reload leaves no settings of the
    // previous file behind.
    Clear();
    QFile file(FFileName);
    if (FFileName.isEmpty() || !file.open(QIODevice::ReadOnly))
        return;
    SetText(QString::fromUtf8(file.readAll()));
}

void TMemIniFile::SetText(const QString &text)
{
    Clear();
    // Points into FSections, whose elements may move when a section is added. It stays valid
    // because each header line sets it anew, after any addition.
    Section *current = nullptr;
    // A byte order mark belongs to the file, not to a line: one at the start
    // of any later line is part of a name or value.
    const QStringList lines = (text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text).split(QLatin1Char('\n'));
    for (const QString &raw : lines) {
        // Trimming also removes the "\r" of Windows line ends, as the text is split at "\n" alone.
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString name = line.mid(1, line.size() - 2).trimmed();
            current = FindSection(name);
            if (!current)
                current = &AddSection(name);
            continue;
        }
        if (!current)
            continue;
        // The first "=" separates, so "a=b=c" is key "a" with value "b=c".
        const int equals = line.indexOf(QLatin1Char('='));
        if (equals < 0) {
            current->lines.append({ QString(), line, false });
        } else {
            const QString key = line.left(equals).trimmed();
            // The first copy of a key is the one read.
            if (const QString k = NameKey(key); !current->keys.contains(k))
                current->keys.insert(k, current->lines.size());
            // Later copies of a key are kept as lines and written back, though the index does not
            // lead to them.
            current->lines.append({ key, line.mid(equals + 1).trimmed(), true });
        }
    }
}

QString TMemIniFile::GetText() const
{
    QString text;
    for (const Section &section : FSections) {
        text += QLatin1Char('[') + section.name + QStringLiteral("]\n");
        for (const Line &line : section.lines)
            text += (line.hasKey ? line.key + QLatin1Char('=') + line.value : line.value) + QLatin1Char('\n');
        text += QLatin1Char('\n');
    }
    return text;
}

// The pointer holds only until a section is added or removed.
const TMemIniFile::Section *TMemIniFile::FindSection(const QString &name) const
{
    const auto it = FSectionIndex.constFind(NameKey(name));
    return it == FSectionIndex.constEnd() ? nullptr : &FSections[*it];
}

TMemIniFile::Section *TMemIniFile::FindSection(const QString &name)
{
    // as_const selects the const overload; without it this method would call itself.
    return const_cast<Section *>(std::as_const(*this).FindSection(name));
}

// The caller must have found the name missing: a second section of that name would take over the
// index entry and hide the first. The size before appending is the new section's position.
TMemIniFile::Section &TMemIniFile::AddSection(const QString &name)
{
    FSectionIndex.insert(NameKey(name), FSections.size());
    FSections.append({ name, {}, {} });
    return FSections.last();
}

int TMemIniFile::FindKey(const Section &section, const QString &key)
{
    return int(section.keys.value(NameKey(key), -1));
}

// Needed after a removal, since the following lines move up. With "a=1" and "a=2", deleting the
// first copy makes "a" read as 2.
void TMemIniFile::IndexKeys(Section &section)
{
    section.keys.clear();
    for (qsizetype i = 0; i < section.lines.size(); ++i)
        if (const QString k = NameKey(section.lines[i].key);
            section.lines[i].hasKey && !section.keys.contains(k))
            section.keys.insert(k, i);
}

// No check for duplicates is needed here, because sections are added only after FindSection has
// found none of that name.
void TMemIniFile::IndexSections()
{
    FSectionIndex.clear();
    for (qsizetype i = 0; i < FSections.size(); ++i)
        FSectionIndex.insert(NameKey(FSections[i].name), i);
}

// The default stands in for a missing section or key only; a key with an empty value returns the
// empty text.
QString TMemIniFile::ReadString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const Section *found = FindSection(section);
    if (!found)
        return defaultValue;
    const int index = FindKey(*found, key);
    return index >= 0 ? found->lines[index].value : defaultValue;
}

// An existing key keeps its place and spelling and gets the new value; a missing section or key is
// appended.
void TMemIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    Section *found = FindSection(section);
    if (!found)
        found = &AddSection(section);
    const int index = FindKey(*found, key);
    if (index >= 0)
        found->lines[index].value = value;
    else {
        found->keys.insert(NameKey(key), found->lines.size());
        found->lines.append({ key, value, true });
    }
}

// A missing key yields an empty text here, which TryStrToInt refuses, so absent and malformed
// values both end at the default.
int TMemIniFile::ReadInteger(const QString &section, const QString &key, int defaultValue) const
{
    int value = 0;
    return TryStrToInt(ReadString(section, key, QString()), value) ? value : defaultValue;
}

// The default is not held to the range, so a caller may pass one outside it to recognise an absent
// value.
int TMemIniFile::ReadInteger(
    const QString &section, const QString &key, int defaultValue, int minimum, int maximum) const
{
    const int value = ReadInteger(section, key, defaultValue);
    return value >= minimum && value <= maximum ? value : defaultValue;
}

void TMemIniFile::WriteInteger(const QString &section, const QString &key, int value)
{
    WriteString(section, key, QString::number(value));
}

bool TMemIniFile::ReadBool(const QString &section, const QString &key, bool defaultValue) const
{
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TMemIniFile::WriteBool(const QString &section, const QString &key, bool value)
{
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

TDateTime TMemIniFile::ReadDateTime(const QString &section, const QString &key, TDateTime defaultValue) const
{
    TDateTime value = 0;
    return TextToDateTime(ReadString(section, key, QString()), value) ? value : defaultValue;
}

void TMemIniFile::WriteDateTime(const QString &section, const QString &key, TDateTime value)
{
    WriteString(section, key, DateTimeToText(value));
}

// A missing key and an empty value both give 0; ValueExists tells them apart.
int TMemIniFile::ReadBinaryStream(const QString &section, const QString &key, QByteArray &data) const
{
    data.clear();
    QByteArray bytes;
    if (!HexToBytes(ReadString(section, key, QString()), bytes))
        return 0;
    data = bytes;
    return int(data.size());
}

void TMemIniFile::WriteBinaryStream(const QString &section, const QString &key, const QByteArray &data)
{
    WriteString(section, key, QString::fromLatin1(data.toHex().toUpper()));
}

bool TMemIniFile::SectionExists(const QString &section) const
{
    return FindSection(section) != nullptr;
}

// A key with an empty value exists; a line without "=" does not count as a key.
bool TMemIniFile::ValueExists(const QString &section, const QString &key) const
{
    const Section *found = FindSection(section);
    return found && FindKey(*found, key) >= 0;
}

// A key that occurs several times is listed once per copy.
QStringList TMemIniFile::ReadSection(const QString &section) const
{
    QStringList keys;
    if (const Section *found = FindSection(section))
        for (const Line &line : found->lines)
            if (line.hasKey)
                keys.append(line.key);
    return keys;
}

QStringList TMemIniFile::ReadSections() const
{
    QStringList names;
    for (const Section &section : FSections)
        names.append(section.name);
    return names;
}

QStringList TMemIniFile::ReadSectionValues(const QString &section) const
{
    QStringList values;
    if (const Section *found = FindSection(section))
        for (const Line &line : found->lines)
            values.append(line.hasKey ? line.key + QLatin1Char('=') + line.value : line.value);
    return values;
}

void TMemIniFile::EraseSection(const QString &section)
{
    const auto it = FSectionIndex.constFind(NameKey(section));
    if (it == FSectionIndex.constEnd())
        return;
    // The later sections move up by one, so their index entries must be rebuilt before the next
    // lookup.
    FSections.removeAt(*it);
    IndexSections();
}

// Removes the copy that is read; a later copy then takes its place. The section stays, even
// without lines.
void TMemIniFile::DeleteKey(const QString &section, const QString &key)
{
    Section *found = FindSection(section);
    if (!found)
        return;
    const int index = FindKey(*found, key);
    if (index >= 0) {
        found->lines.removeAt(index);
        IndexKeys(*found);
    }
}

void TMemIniFile::Clear()
{
    FSections.clear();
    FSectionIndex.clear();
}

void TMemIniFile::UpdateFile()
{
    // A file or folder without its owner's write permission is read-only
    // for root too, as the table engine holds the catalogue beside it.
    const auto writable = [](const QFileInfo &info) {
        return !info.exists() || (info.isWritable() && (info.permissions() & QFileDevice::WriteOwner));
    };
    // The folder is checked as well, because saving creates a new file in it and renames that over
    // the old one. Paths that do not exist pass here and are left to open.
    const QFileInfo info(FFileName);
    if (!writable(info) || !writable(QFileInfo(info.absolutePath())))
        throw EIniFileError(QStringLiteral(
            "Die Einstellungsdatei \"%1\" kann nicht geschrieben werden: sie ist schreibgeschützt.")
                                .arg(FFileName));
    // Until commit succeeds the old file stays in place; an uncommitted QSaveFile discards its
    // temporary file when destroyed.
    QSaveFile file(FFileName);
    const QByteArray bytes = GetText().toUtf8();
    // Cleared so that the message below cannot name an error left over from an earlier call.
    errno = 0;
    bool written
        = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(bytes) == bytes.size();
    if (written) {
        // Has to run before commit, which closes the handle. errno is then cleared again, so that
        // only commit's own error is reported.
        KeepOwnerOfReplacedFile(file.handle(), FFileName);
        errno = 0;
        written = file.commit();
    }
    // Passing both texts to one arg call keeps a "%2" within the file name from being taken for a
    // placeholder.
    if (!written)
        throw EIniFileError(QStringLiteral("Die Einstellungsdatei \"%1\" kann nicht geschrieben werden: %2.")
                                .arg(FFileName, FileErrorCause(file, errno)));
}

// Does not touch the file on disk. Without reload the settings in memory remain and the next
// UpdateFile writes them to the new name; with reload, unsaved changes are lost.
void TMemIniFile::Rename(const QString &fileName, bool reload)
{
    FFileName = fileName;
    if (reload)
        LoadValues();
}
