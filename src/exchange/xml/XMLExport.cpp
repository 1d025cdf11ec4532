/*
 * Writes the catalogue, a choice of media, one medium or one recording as an indented XML file.
 * Each export clears the categories' export marks, opens an XmlWriter, picks a RecordingExtras
 * source and lets an Exporter walk down from the media to recordings, keywords, persons, scenes
 * and music titles. The marks are state kept on the category objects: writing a category's fields
 * sets its mark, and Recording reads it to avoid writing the category again. Output gathers in the
 * writer's buffer and takes the target's place only when Close commits it, so Close has to be the
 * last call.
 */
#include "XMLExport.h"

#include "CatalogueSchema.h"
#include "Cp1252.h"
#include "Database.h"
#include "DatabaseSettings.h"
#include "DisplayTexts.h"
#include "FileErrors.h"
#include "LookupCaches.h"
#include "MediaModel.h"
#include "ModelTables.h"
#include "ProgressIndicator.h"
#include "RecordingsModel.h"
#include "TAufnInfo.h"
#include "TAufnOpt.h"
#include "TKategorie.h"
#include "TLookupClass.h"
#include "TMediumInfo.h"
#include "TMusikInfo.h"
#include "TMyTable.h"
#include "TPersPool.h"
#include "TProjektInfo.h"
#include "TSortList.h"
#include "TStandortInfo.h"
#include "TStwPool.h"
#include "TSzeneInfo.h"
#include "TableReader.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Built on the first call and shared by the three status functions below. SetXMLStatusPopup
// assigns through the returned reference, so a later call replaces both callbacks together.
TXMLStatusPopup &StatusPopup()
{
    static TXMLStatusPopup popup;
    return popup;
}

// Shows the popup and hides it again however the export ends.
class StatusScope
{
public:
    explicit StatusScope(const QString &text) { ShowXMLStatus(text); }
    ~StatusScope() { HideXMLStatus(); }
    // A copy would hide the popup when the first of the two scopes ends, while the export is still
    // running.
    StatusScope(const StatusScope &) = delete;
    StatusScope &operator=(const StatusScope &) = delete;
};

// The file and its line-by-line form. Lines are collected in a buffer and
// written in large blocks.
class XmlWriter
{
public:
    // The checks go from the folder to the file, so the message names the outermost cause. Each
    // failure throws EXMLFileError out of the constructor, and an export then ends before a single
    // element is built.
    explicit XmlWriter(const QString &fileName)
        : m_file(fileName)
    {
        // The folder and an existing file are judged as the backup and the
        // database commands judge theirs (the owner's write bit, root too),
        // before anything is made.
        const QFileInfo info(fileName);
        const QString folder = QDir::toNativeSeparators(info.absolutePath());
        if (!QFileInfo(info.absolutePath()).isDir())
            throw EXMLFileError(QStringLiteral("Die Datei \"%1\" kann nicht angelegt werden: das Verzeichnis "
                                               "\"%2\" gibt es nicht.")
                                    .arg(fileName, folder));
        // A read-only file system gets a message of its own, because a hint at missing rights
        // would send the user after the wrong cause.
        if (!MayWrite(info.absolutePath())) {
            if (WriteRefusalError(info.absolutePath()) == EROFS)
                throw EXMLFileError(QStringLiteral("Die Datei \"%1\" kann nicht angelegt werden: %2.")
                                        .arg(fileName, FileErrorCause(EROFS)));
            throw EXMLFileError(QStringLiteral("Die Datei \"%1\" kann nicht angelegt werden: in das "
                                               "Verzeichnis \"%2\" kann nicht geschrieben werden (keine "
                                               "Schreibrechte).")
                                    .arg(fileName, folder));
        }
        // Putting the new file in place is a rename within the folder, which does not itself
        // depend on the old file's write bit. This test is what makes the protection of an
        // existing file count.
        if (info.exists() && !MayWrite(fileName))
            throw EXMLFileError(
                QStringLiteral("Die Datei \"%1\" kann nicht überschrieben werden: sie ist schreibgeschützt.")
                    .arg(fileName));
        // Cleared first so that FileErrorCause cannot be handed an errno left over from an
        // earlier, unrelated call.
        errno = 0;
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            throw EXMLFileError(QStringLiteral("Die Datei \"%1\" kann nicht angelegt werden: %2.")
                                    .arg(fileName, FileErrorCause(m_file, errno)));
        // MaybeFlush runs after a line is complete, so the buffer passes BlockSize by part of a
        // line. The extra 4096 bytes take that up without a reallocation; a longer text still
        // fits, as the string grows.
        m_buffer.reserve(BlockSize + 4096);
    }

    // A file that was not completed goes: an existing file of the name
    // stays as it was (the new one is written beside it and put in its
    // place only by Close).
    ~XmlWriter() = default;

    XmlWriter(const XmlWriter &) = delete;
    XmlWriter &operator=(const XmlWriter &) = delete;

    // The last, partly filled block goes out before the commit, which then moves the finished file
    // to its final name. Without this call the destructor drops everything written, even when no
    // error occurred.
    void Close()
    {
        Flush();
        errno = 0;
        if (!m_file.commit())
            Fail(errno);
    }

    void Header() { Raw("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n"); }

    // "<name>" or, with a leading "/", an end tag.
    void Tag(int indent, const char *name)
    {
        // The name is written as it stands, without Escape, so it must already be valid markup.
        // Callers pass fixed ASCII names.
        Indent(indent);
        m_buffer += '<';
        m_buffer += name;
        m_buffer += ">\r\n";
        MaybeFlush();
    }

    // Nothing for a text that is empty or blank.
    void Element(int indent, const char *name, const QString &text)
    {
        // An empty field therefore leaves no element at all, which makes it the same in the file
        // as a field that was never written.
        if (IsBlank(text))
            return;
        Indent(indent);
        // Without a name the escaped text stands alone on its line, the form in which Keywords
        // lists its entries.
        if (name) {
            m_buffer += '<';
            m_buffer += name;
            m_buffer += '>';
        }
        Escape(text);
        if (name) {
            m_buffer += "</";
            m_buffer += name;
            m_buffer += '>';
        }
        m_buffer += "\r\n";
        MaybeFlush();
    }

    // Unlike Element this has no case that writes nothing: a value of 0 appears as "0".
    void Integer(int indent, const char *name, qint64 value)
    {
        Indent(indent);
        char digits[24];
        // Digits are set from the end of the array towards its start. The longest case is 19
        // digits and a sign, 20 characters, so 24 are enough; no terminating NUL is needed because
        // the length is passed to append.
        char *end = digits + sizeof digits;
        char *p = end;
        const bool negative = value < 0;
        // Negating in unsigned arithmetic also covers the smallest qint64: -9223372036854775808
        // has no positive counterpart in the signed type, but becomes the magnitude
        // 9223372036854775808 here.
        quint64 magnitude = negative ? quint64(0) - quint64(value) : quint64(value);
        // The body runs once before the test, so 0 still yields one digit.
        do {
            *--p = char('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (negative)
            *--p = '-';
        m_buffer += '<';
        m_buffer += name;
        m_buffer += '>';
        m_buffer.append(p, std::size_t(end - p));
        m_buffer += "</";
        m_buffer += name;
        m_buffer += ">\r\n";
        MaybeFlush();
    }

    void Bool(int indent, const char *name, bool flag)
    {
        // A false flag has no element; its absence is the "no".
        if (flag)
            Element(indent, name, QStringLiteral("Ja"));
    }

private:
    static constexpr std::size_t BlockSize = 1 << 20;

    static bool IsBlank(const QString &text)
    {
        // Blanks and all control characters up to 32 count as blank, so a text of line breaks
        // alone is dropped as well. A no-break space (160) is above the limit and is kept.
        for (const QChar c : text) {
            if (c.unicode() > ' ')
                return false;
        }
        return true;
    }

    void Raw(const char *text)
    {
        m_buffer += text;
        MaybeFlush();
    }

    void Indent(int indent) { m_buffer.append(std::size_t(indent), ' '); }

    // The result is pure ASCII: five markup characters become named entities, and characters from
    // 128 up become numeric references. Line breaks inside a text pass through unchanged, so one
    // element can span several lines of the file.
    void Escape(const QString &text)
    {
        const char16_t *chars = reinterpret_cast<const char16_t *>(text.constData());
        const qsizetype size = text.size();
        for (qsizetype i = 0; i < size; ++i) {
            const char16_t c = chars[i];
            if (c < 128) {
                switch (c) {
                case '"':
                    m_buffer += "&quot;";
                    break;
                case '&':
                    m_buffer += "&amp;";
                    break;
                case '\'':
                    m_buffer += "&apos;";
                    break;
                case '<':
                    m_buffer += "&lt;";
                    break;
                case '>':
                    m_buffer += "&gt;";
                    break;
                default:
                    m_buffer += char(c);
                }
                continue;
            }
            // Skipping the low surrogate here makes the pair count as one character. The high
            // surrogate in c has no byte, so a single "?" is written for both.
            if (c >= 0xD800 && c < 0xDC00 && i + 1 < size && chars[i + 1] >= 0xDC00 && chars[i + 1] < 0xE000)
                ++i;
            const unsigned char b = cp1252::ByteOf(c);
            // NUL cannot get this far, since values below 128 were dealt with above. A 0 therefore
            // has one meaning here: the code page lacks the character.
            if (b == 0) {
                m_buffer += '?';
                continue;
            }
            // The number is the code page byte, not the Unicode value. The euro sign has byte 128
            // and becomes "&#128;", an a-umlaut has 228: 228 / 100 = 2, 228 / 10 % 10 = 2, 228 %
            // 10 = 8. Bytes here are 128 or more, so three digits are always right.
            char reference[8]
                = { '&', '#', char('0' + b / 100), char('0' + b / 10 % 10), char('0' + b % 10), ';' };
            m_buffer.append(reference, 6);
        }
    }

    void MaybeFlush()
    {
        if (m_buffer.size() >= BlockSize)
            Flush();
    }

    void Flush()
    {
        if (m_buffer.empty())
            return;
        errno = 0;
        // A short write is treated like a failed one, since the rest of the block would be missing
        // from the middle of the file.
        if (m_file.write(m_buffer.data(), qint64(m_buffer.size())) != qint64(m_buffer.size()))
            Fail(errno);
        m_buffer.clear();
    }

    [[noreturn]] void Fail(int errorNumber)
    {
        // The message is put together first, because cancelWriting can replace the error that
        // m_file still reports at this point. Cancelling also rules out a later commit of the
        // incomplete file.
        const QString message = QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden: %2.")
                                    .arg(m_file.fileName(), FileErrorCause(m_file, errorNumber));
        m_buffer.clear();
        m_file.cancelWriting();
        throw EXMLFileError(message);
    }

    QSaveFile m_file;
    std::string m_buffer;
};

// One line: carriage returns become blanks, line feeds go, "|" becomes a blank.
QString OneLine(const QString &text)
{
    // "A", carriage return, line feed, "B|C" becomes "A B C": the pair leaves one blank, not two.
    // A line feed without a carriage return vanishes and joins its neighbours.
    QString line;
    line.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('\n'))
            continue;
        line += (c == QLatin1Char('\r') || c == QLatin1Char('|')) ? QLatin1Char(' ') : c;
    }
    return line;
}

// A lookup's entry by name; its none entry (and no entry) is blank.
QString NameOf(const TLookupInfo *entry)
{
    // The none entry has a negative number, so its name never reaches the file; Element then
    // leaves the whole field out.
    return entry && entry->LfdNr >= 0 ? entry->Name : QString();
}

// Both a null pointer and a group numbered 0 or below mean that the category's slot is unused.
bool IsSetGroup(const TPoolInfo *group)
{
    return group && group->number > 0;
}

QString GermanFixed(double value, int decimals)
{
    // QString::number always writes a point, whatever the locale, so the replacement is reliable:
    // 1.5 with three decimals gives "1,500".
    return QString::number(value, 'f', decimals).replace(QLatin1Char('.'), QLatin1Char(','));
}

// ---------------------------------------------------------------------------
// A recording's keywords, persons, scenes and music titles: asked per
// recording for single media and recordings, read once for the whole
// catalogue.

struct PersonName
{
    QString first;
    QString last;
};

// ModelExtras fills this by position in a braced list, so the order of the members is part of its
// use. A new member in the middle would shift the values after it. Scenes leave interpret, source
// and gema at their defaults.
struct TimedText
{
    double position = 0;
    double length = 0;
    QString text; // the scene's description, the music title's title
    QString interpret;
    QString source;
    bool gema = false;
    int number = 0;
};

// The two implementations must be interchangeable for Exporter: same selection and same order,
// with an empty list where a recording has nothing. A change to the filter in one needs the same
// change in the other.
class RecordingExtras
{
public:
    virtual ~RecordingExtras() = default;
    virtual QStringList Keywords(const TAufnInfo *recording, TStwInfo *group) = 0;
    virtual QList<PersonName> Persons(const TAufnInfo *recording, TPersInfo *group, int function) = 0;
    virtual std::vector<TimedText> Scenes(TAufnInfo *recording) = 0;
    virtual std::vector<TimedText> Music(TAufnInfo *recording) = 0;
};

// Through the model, one recording at a time. The shared scene and music
// lists hold the last recording's afterwards.
class ModelExtras : public RecordingExtras
{
public:
    QStringList Keywords(const TAufnInfo *recording, TStwInfo *group) override
    {
        QStringList texts;
        // A group without its link or pool object yields an empty list, and the caller then writes
        // no block for it.
        if (!group->links || !group->pool)
            return texts;
        for (const PoolLinkEntry &link : group->links->LinksOf(recording->LfdNr)) {
            // Links with a scene number belong to one scene of the recording. Those with 0 belong
            // to the recording itself, and they alone are exported.
            if (link.scene == 0)
                texts << group->pool->TextOf(link.entry);
        }
        return texts;
    }

    QList<PersonName> Persons(const TAufnInfo *recording, TPersInfo *group, int function) override
    {
        QList<PersonName> persons;
        if (!group->links || !group->pool)
            return persons;
        for (const PoolLinkEntry &link : group->links->LinksOf(recording->LfdNr, function, true)) {
            PersonName name;
            group->pool->NameParts(link.entry, name.first, name.last);
            persons << name;
        }
        return persons;
    }

    std::vector<TimedText> Scenes(TAufnInfo *recording) override
    {
        std::vector<TimedText> scenes;
        // The load has to come before the list is fetched. The entries are copied into plain
        // values because the list is shared and the next recording's load replaces its content.
        LoadSzenenList(recording);
        const TSortList &list = SzenenByPosition();
        for (int i = 0; i < list.Count(); ++i) {
            const TSzeneInfo *scene = list.Item<TSzeneInfo>(i);
            scenes.push_back(
                { scene->TimeCode, scene->Laenge, scene->Beschreibung, {}, {}, false, scene->LfdNr });
        }
        return scenes;
    }

    std::vector<TimedText> Music(TAufnInfo *recording) override
    {
        std::vector<TimedText> titles;
        LoadMusikList(recording);
        const TSortList &list = MusikByPosition();
        for (int i = 0; i < list.Count(); ++i) {
            const TMusikInfo *m = list.Item<TMusikInfo>(i);
            titles.push_back(
                { m->TimeCode, m->Laenge, m->Titel, m->Interpret, m->Quelle, m->Gema, m->LfdNr });
        }
        return titles;
    }
};

// Every link, pool, scene and music row read once, in primary-key order,
// beside the model's cursors: the catalogue export would otherwise ask the
// tables a dozen times per recording.
class CatalogueExtras : public RecordingExtras
{
public:
    // Scenes and music are read here in full, while keyword and person groups are read when a
    // recording first asks for them. The database is the one the recordings table belongs to.
    CatalogueExtras()
        : m_database(*ModelTable(TableNames::Aufnahmen)->database())
    {
        ReadTimed(QString(TableNames::Szenen), false, m_scenes);
        ReadTimed(QString(TableNames::Musik), true, m_music);
    }

    QStringList Keywords(const TAufnInfo *recording, TStwInfo *group) override
    {
        StwData &data = StwOf(group->number);
        QStringList texts;
        const auto links = data.links.find(recording->LfdNr);
        if (links == data.links.end())
            return texts;
        for (const int entry : links->second) {
            const auto text = data.texts.find(entry);
            // A link whose entry is not in the pool gives an empty text instead of being dropped.
            // Element later writes no line for it, but the list is not empty, so the surrounding
            // block still appears.
            texts << (text == data.texts.end() ? QString() : text->second);
        }
        return texts;
    }

    QList<PersonName> Persons(const TAufnInfo *recording, TPersInfo *group, int function) override
    {
        PersData &data = PersOf(group->number);
        QList<PersonName> persons;
        const auto links = data.links.find(recording->LfdNr);
        if (links == data.links.end())
            return persons;
        // The links of all functions are kept together for a recording, and the wanted one is
        // picked here. One group used in two slots with different functions is thus read from the
        // tables once.
        for (const auto &[fkt, entry] : links->second) {
            if (fkt != function)
                continue;
            const auto name = data.names.find(entry);
            // A person the pool lacks becomes an empty name, which ends up as a person element
            // without names inside.
            persons << (name == data.names.end() ? PersonName() : name->second);
        }
        return persons;
    }

    std::vector<TimedText> Scenes(TAufnInfo *recording) override { return Take(m_scenes, recording); }
    std::vector<TimedText> Music(TAufnInfo *recording) override { return Take(m_music, recording); }

private:
    struct StwData
    {
        std::unordered_map<int, std::vector<int>> links;
        std::unordered_map<int, QString> texts;
    };
    struct PersData
    {
        std::unordered_map<int, std::vector<std::pair<int, int>>> links; // function, person
        std::unordered_map<int, PersonName> names;
    };
    using TimedMap = std::unordered_map<int, std::vector<TimedText>>;

    // Hands the list over and removes it from the map, which frees memory as the export moves on.
    // A second request for the same recording would get an empty list, so each recording may be
    // exported once for each CatalogueExtras.
    static std::vector<TimedText> Take(TimedMap &map, const TAufnInfo *recording)
    {
        const auto found = map.find(recording->LfdNr);
        if (found == map.end())
            return {};
        std::vector<TimedText> list = std::move(found->second);
        map.erase(found);
        return list;
    }

    // The order of the names sets the column numbers used with the reader: the first name is
    // column 0. Changing a list means changing the numbers in the loop that reads it.
    static QStringList Fields(std::initializer_list<const char *> names)
    {
        QStringList fields;
        for (const char *name : names)
            fields << QString::fromLatin1(name);
        return fields;
    }

    bool Exists(const QString &table) const { return m_database.hasTable(table); }

    StwData &StwOf(int group)
    {
        auto found = m_stw.find(group);
        if (found != m_stw.end())
            return found->second;
        // The entry is made before the tables are looked at, so a group without tables is
        // remembered as empty and not looked up again. References into an unordered_map stay valid
        // when further groups are added.
        StwData &data = m_stw[group];
        const QString links = StwLinkTableName(group);
        if (Exists(links)) {
            engine::TableReader reader(m_database, links, Fields({ "AufnNr", "Szene", "ID" }));
            while (reader.next()) {
                // Column 1 is "Szene": the same choice of links without a scene as ModelExtras
                // makes.
                if (reader.asInteger(1) == 0)
                    data.links[int(reader.asInteger(0))].push_back(int(reader.asInteger(2)));
            }
        }
        const QString pool = StwPoolTableName(group);
        if (Exists(pool)) {
            engine::TableReader reader(m_database, pool, Fields({ "LfdNr", "Text" }));
            while (reader.next())
                data.texts[int(reader.asInteger(0))] = reader.asString(1);
        }
        return data;
    }

    PersData &PersOf(int group)
    {
        auto found = m_pers.find(group);
        if (found != m_pers.end())
            return found->second;
        PersData &data = m_pers[group];
        const QString links = PersLinkTableName(group);
        if (Exists(links)) {
            engine::TableReader reader(m_database, links, Fields({ "AufnNr", "Szene", "Fkt", "ID" }));
            while (reader.next()) {
                // The function goes first in the pair and the person second, the order in which
                // Persons unpacks them.
                if (reader.asInteger(1) == 0)
                    data.links[int(reader.asInteger(0))].emplace_back(
                        int(reader.asInteger(2)), int(reader.asInteger(3)));
            }
        }
        const QString pool = PersPoolTableName(group);
        if (Exists(pool)) {
            engine::TableReader reader(m_database, pool, Fields({ "LfdNr", "Nachname", "Vorname" }));
            // The columns are read as surname, then first name, but PersonName holds the first
            // name first; hence column 2 before column 1.
            while (reader.next())
                data.names[int(reader.asInteger(0))] = { reader.asString(2), reader.asString(1) };
        }
        return data;
    }

    void ReadTimed(const QString &table, bool music, TimedMap &map)
    {
        // A catalogue without this table leaves the map empty, and its recordings are exported
        // without such entries.
        if (!Exists(table))
            return;
        // The first five columns agree in both lists, so the loop reads them alike. Column 4 is
        // the title for music and the description for scenes, and both go into text; columns 5 to
        // 7 exist for music only.
        const QStringList fields = music
            ? Fields({ "LfdNr", "AufnNr", "TimeCode", "Laenge", "Titel", "Interpret", "Quelle", "Gema" })
            : Fields({ "LfdNr", "AufnNr", "TimeCode", "Laenge", "Beschreibung" });
        engine::TableReader reader(m_database, table, fields);
        while (reader.next()) {
            TimedText item;
            item.number = int(reader.asInteger(0));
            item.position = reader.asFloat(2);
            item.length = reader.asFloat(3);
            item.text = reader.asString(4);
            if (music) {
                item.interpret = reader.asString(5);
                item.source = reader.asString(6);
                item.gema = reader.asInteger(7) != 0;
            }
            map[int(reader.asInteger(1))].push_back(std::move(item));
        }
        // The model's position order: positions less than half a second
        // apart are equal, then by number.
        for (auto &[recording, list] : map) {
            std::stable_sort(list.begin(), list.end(), [](const TimedText &a, const TimedText &b) {
                if (a.position < b.position - 0.5)
                    return true;
                if (b.position < a.position - 0.5)
                    return false;
                return a.number < b.number;
            });
        }
    }

    engine::Database &m_database;
    std::unordered_map<int, StwData> m_stw;
    std::unordered_map<int, PersData> m_pers;
    TimedMap m_scenes;
    TimedMap m_music;
};

// ---------------------------------------------------------------------------
// The element tree

class Exporter
{
public:
    // Both arguments are kept as references, so the writer and the source must outlive the
    // exporter. The export functions ensure this by declaring the exporter last.
    Exporter(XmlWriter &out, RecordingExtras &extras)
        : out(out)
        , extras(extras)
    { }

    void Categories(int indent)
    {
        out.Tag(indent, "kategorien");
        const TSortList &list = CategoriesByNumber();
        for (int i = 0; i < list.Count(); ++i) {
            TKategorie *category = list.Item<TKategorie>(i);
            // The category numbered 0 gets no entry. Recording would not write its fields either,
            // since it does so from number 100 on.
            if (category->LfdNr == 0)
                continue;
            out.Tag(indent + 2, "kategorie");
            CategoryFields(*category, indent + 4);
            out.Tag(indent + 2, "/kategorie");
        }
        out.Tag(indent, "/kategorien");
    }

    void CategoryFields(TKategorie &category, int indent)
    {
        // Set here and not by the callers, so the categories block and the one inside a recording
        // share the same bookkeeping.
        category.Exportiert = true;
        if (category.Basis)
            out.Element(indent, "kat_basis", category.Basis->Name);
        out.Element(indent, "kat_name", category.Name);
        out.Element(indent, "kat_kurz", category.Kurz);
        out.Element(indent, "kat_titel", category.LbTitel);
        out.Element(indent, "kat_klasse", category.LbKlasse);
        out.Element(indent, "kat_extra_c", category.LbExtraC);
        out.Element(indent, "kat_extra_d", category.LbExtraD);
        out.Bool(indent, "kat_sklasse", category.ZeigeKlasse);
        out.Bool(indent, "kat_sextra_c", category.ZeigeExtraC);
        out.Bool(indent, "kat_sextra_d", category.ZeigeExtraD);
        // Indexed by slot, so the array needs a name for each of the StwGrpSlots. The number in
        // the name is the slot's: with slot 2 unused, slot 3 is still written as "kat_stwgrp3".
        static const char *const stw[] = { "kat_stwgrp1", "kat_stwgrp2", "kat_stwgrp3", "kat_stwgrp4" };
        for (int n = 0; n < TKategorie::StwGrpSlots; ++n) {
            if (IsSetGroup(category.StwGrp(n)))
                out.Element(indent, stw[n], category.StwGrp(n)->name);
        }
        static const char *const pers[] = { "kat_persgrp1", "kat_persgrp2", "kat_persgrp3", "kat_persgrp4",
            "kat_persgrp5", "kat_persgrp6" };
        for (int n = 0; n < TKategorie::PersGrpSlots; ++n) {
            if (IsSetGroup(category.PersGrp(n)))
                out.Element(indent, pers[n], category.PersGrp(n)->name);
        }
        static const char *const fkt[] = { "kat_persfkt1", "kat_persfkt2", "kat_persfkt3", "kat_persfkt4",
            "kat_persfkt5", "kat_persfkt6" };
        // The functions are written without regard to the groups, so a slot can have a function
        // here and no group above.
        for (int n = 0; n < TKategorie::PersGrpSlots; ++n)
            out.Element(indent, fkt[n], NameOf(category.PersFkt(n)));
    }

    void Medium(TMediumInfo *medium, int i)
    {
        out.Tag(i, "medium");
        const int f = i + 2;
        out.Element(f, "praefix", medium->Praefix);
        out.Integer(f, "nummer", medium->Nummer);
        out.Element(f, "medienart", MediumKindLongText(medium->MedienArt));
        out.Element(f, "titel", ShownTitle(medium));
        out.Bool(f, "geschuetzt", medium->Geschuetzt);
        // A medium without a project gets this fixed text, so the element is present in either
        // case.
        out.Element(
            f, "projekt", medium->Projekt ? medium->Projekt->Bezeichnung : QStringLiteral("(Ohne Projekt)"));
        out.Element(f, "art", NameOf(medium->Art));
        out.Element(f, "standort", medium->Standort ? medium->Standort->Name : QString());
        out.Bool(f, "medium_k", medium->KlassenTitel);
        out.Bool(f, "medium_t", medium->ErsterTitel);
        out.Element(f, "infos", medium->Infos);
        static const char *const infos[]
            = { "anwinfoa", "anwinfob", "anwinfoc", "anwinfod", "anwinfoe", "anwinfof" };
        for (int n = 0; n < 6; ++n)
            out.Element(f, infos[n], NameOf(medium->AnwInfo(n)));
        const int d = f + 2;
        // The three kinds exclude each other: the first detail object found decides the block, and
        // a medium with none of them gets no block.
        if (const TIntMedInfo *internal = medium->IntMed()) {
            out.Tag(f, "intmedium");
            out.Element(d, "verzeichnis", internal->Verzeichnis);
            out.Tag(f, "/intmedium");
        } else if (const TKassettenInfo *cassette = medium->Kassette()) {
            out.Tag(f, "kassette");
            out.Integer(d, "laenge", cassette->Laenge);
            out.Element(d, "system", NameOf(cassette->System));
            out.Element(d, "hersteller", NameOf(cassette->Hersteller));
            out.Element(d, "typ", NameOf(cassette->Typ));
            out.Element(d, "videonorm", NameOf(cassette->Videonorm));
            out.Element(d, "tonspur1", NameOf(cassette->TonSpur1));
            out.Element(d, "tonspur2", NameOf(cassette->TonSpur2));
            out.Element(d, "tonspur3", NameOf(cassette->TonSpur3));
            out.Element(d, "tonspur4", NameOf(cassette->TonSpur4));
            out.Element(d, "lpfaktor", GermanFixed(cassette->LPFaktor, 3));
            out.Tag(f, "/kassette");
        } else if (const TExtMedInfo *ext = medium->ExtMed()) {
            // A DVD shares the details object of the external media but has its own element name,
            // and it goes without path, capacity and free space.
            const bool dvd = medium->MedienArt == MediumKindDvd;
            out.Tag(f, dvd ? "dvdcd" : "extmedium");
            out.Element(d, "bezeichnung", ext->Bezeichnung);
            out.Element(d, "system", NameOf(ext->System));
            out.Element(d, "hersteller", NameOf(ext->Hersteller));
            out.Element(d, "typ", NameOf(ext->Typ));
            if (!dvd) {
                out.Element(d, "path", ext->SubDirPath);
                out.Element(d, "kapazitaet", FormatSizeKB(ext->Kapazitaet));
                out.Element(d, "verfuegbar", FormatSizeKB(ext->Verfuegbar));
            }
            out.Tag(f, dvd ? "/dvdcd" : "/extmedium");
        }
        if (medium->AufnListe.Count() > 0) {
            out.Tag(f, "aufnahmen");
            for (int k = 0; k < medium->AufnListe.Count(); ++k)
                Recording(medium->AufnListe.Item<TAufnInfo>(k), f + 2);
            out.Tag(f, "/aufnahmen");
        }
        out.Tag(i, "/medium");
    }

    void Recording(TAufnInfo *r, int a)
    {
        out.Tag(a, "aufnahme");
        const int f = a + 2;
        TKategorie *category = r->Kategorie;
        // Puts a category's definition inside the first recording that uses it; later ones name it
        // only. In a catalogue export the categories block has already marked the listed ones, so
        // nothing is repeated here.
        if (category && category->LfdNr >= 100 && !category->Exportiert) {
            out.Tag(f, "kat_anwender");
            CategoryFields(*category, f + 2);
            out.Tag(f, "/kat_anwender");
        }
        const TMediumInfo *medium = r->Medium;
        const auto mode = TFrameRateMode(r->TimeFormat);
        out.Element(f, "aufnkategorie", category ? category->Name : QString());
        // The running number is left out when it would tell nothing: a medium other than a
        // cassette with a single recording. A recording without a medium has none either.
        if (medium && (medium->MedienArt == MediumKindCassette || medium->AufnListe.Count() > 1))
            out.Integer(f, "index", r->LaufNr);
        out.Integer(f, "format", r->TimeFormat);
        out.Element(f, "timecode",
            FormatTimeIndex(mode, DatabaseSettings.RecordingPositionFormat, 4, r->TimeCode, false));
        out.Element(f, "aufnlaenge",
            FormatTimeIndex(mode, DatabaseSettings.RecordingLengthFormat, 0, r->Laenge, false));
        QString date;
        FormatPartialDate(r->VonDatum, true, date);
        out.Element(f, "vondatum", date);
        // The string is used again, so clearing it keeps the start date from standing in for an
        // end date that yields no text.
        date.clear();
        FormatPartialDate(r->BisDatum, true, date);
        out.Element(f, "bisdatum", date);
        out.Element(f, "titel", OneLine(JoinTitle(r->Artikel, r->Titel, false)));
        out.Element(f, "klasse", OneLine(NameOf(r->Klasse)));
        out.Element(f, "aufngeraet", NameOf(r->AufnGeraet));
        out.Element(f, "ton-info", NameOf(r->TonInfo));
        out.Element(f, "bild-info", NameOf(r->BildInfo));
        out.Element(f, "bild-q", NameOf(r->BildQualitaet));
        out.Element(f, "ton-q", NameOf(r->TonQualitaet));
        out.Element(f, "ton_kanal_a", NameOf(r->TonKanalA));
        out.Element(f, "ton_kanal_b", NameOf(r->TonKanalB));
        out.Integer(f, "generation", r->Generation);
        out.Element(f, "inhalt", r->Inhalt);
        out.Element(f, "kommentar", r->Kommentar);
        out.Element(f, "techinfos", r->TechInfos);
        out.Bool(f, "longplay", RecordingHasOption(r, AufnOptLongPlay));
        out.Bool(f, "loeschen", RecordingHasOption(r, AufnOptErasable));
        out.Element(f, "bild-infos", AufnOptTextsA(r->AufnOpts, QLatin1Char('\r')));
        out.Element(f, "ton-infos", AufnOptTextsB(r->AufnOpts, QLatin1Char('\r')));
        out.Element(f, "extra-infos", AufnOptTextsC(r->AufnOpts, QLatin1Char('\r')));
        // The first two extra fields are switched on for the whole database, the other two by the
        // recording's category. Without a category those two are not written.
        if (DatabaseSettings.ExtraInUse[0])
            out.Element(f, "extra_a", r->ExtraTextA);
        if (DatabaseSettings.ExtraInUse[1])
            out.Element(f, "extra_b", r->ExtraTextB);
        if (category && category->ZeigeExtraC)
            out.Element(f, "extra_c", r->ExtraTextC);
        if (category && category->ZeigeExtraD)
            out.Element(f, "extra_d", r->ExtraTextD);
        // The slots of the category say which groups and functions to ask for, so without a
        // category there is nothing to look up. A negative number is no key the extras could be
        // found under.
        if (category && r->LfdNr >= 0) {
            Keywords(r, *category, f);
            Persons(r, *category, f);
        }
        if (r->LfdNr >= 0) {
            const std::vector<TimedText> scenes = extras.Scenes(r);
            if (!scenes.empty()) {
                out.Tag(f, "szenen");
                for (const TimedText &scene : scenes) {
                    out.Tag(f + 2, "szene");
                    out.Element(f + 4, "beschreibung", scene.text);
                    out.Element(f + 4, "relpos", ScenePosition(mode, scene.position));
                    out.Element(f + 4, "laenge", SceneLength(mode, scene.length));
                    out.Tag(f + 2, "/szene");
                }
                out.Tag(f, "/szenen");
            }
            const std::vector<TimedText> music = extras.Music(r);
            if (!music.empty()) {
                out.Tag(f, "musik");
                for (const TimedText &title : music) {
                    out.Tag(f + 2, "musik-titel");
                    out.Element(f + 4, "titel", title.text);
                    out.Element(f + 4, "relpos", ScenePosition(mode, title.position));
                    out.Element(f + 4, "laenge", SceneLength(mode, title.length));
                    out.Element(f + 4, "interpret", title.interpret);
                    out.Element(f + 4, "quelle", title.source);
                    out.Bool(f + 4, "gema", title.gema);
                    out.Tag(f + 2, "/musik-titel");
                }
                out.Tag(f, "/musik");
            }
        }
        out.Tag(a, "/aufnahme");
    }

private:
    // Scenes and music titles take the recording's formats, as the reader
    // reads them.
    static QString ScenePosition(TFrameRateMode mode, double seconds)
    {
        return FormatTimeIndex(mode, DatabaseSettings.RecordingPositionFormat, 4, seconds, false);
    }
    static QString SceneLength(TFrameRateMode mode, double seconds)
    {
        return FormatTimeIndex(mode, DatabaseSettings.RecordingLengthFormat, 0, seconds, false);
    }

    // The class name wins if it is asked for and the first recording has a real class. Failing
    // that, the first recording's title is taken if asked for, and last the medium's own. With
    // both flags set and no class, the result is therefore the recording's title.
    static QString ShownTitle(const TMediumInfo *medium)
    {
        const TAufnInfo *first = FirstRealRecording(medium);
        if (medium->KlassenTitel && first && first->Klasse && first->Klasse->LfdNr >= 0)
            return OneLine(first->Klasse->Name);
        if (medium->ErsterTitel && first)
            return OneLine(JoinTitle(first->Artikel, first->Titel, false));
        return OneLine(medium->Titel);
    }

    void Keywords(const TAufnInfo *r, const TKategorie &category, int f)
    {
        static const char *const start[] = { "stichworte1", "stichworte2", "stichworte3", "stichworte4" };
        // Tag takes a finished name, so the end tags have a list of their own. It must match the
        // start list entry by entry.
        static const char *const end[] = { "/stichworte1", "/stichworte2", "/stichworte3", "/stichworte4" };
        for (int n = 0; n < TKategorie::StwGrpSlots; ++n) {
            TStwInfo *group = category.StwGrp(n);
            if (!IsSetGroup(group))
                continue;
            const QStringList texts = extras.Keywords(r, group);
            if (texts.isEmpty())
                continue;
            out.Tag(f, start[n]);
            for (const QString &text : texts)
                out.Element(f + 2, nullptr, text);
            out.Tag(f, end[n]);
        }
    }

    void Persons(const TAufnInfo *r, const TKategorie &category, int f)
    {
        static const char *const start[]
            = { "personen1", "personen2", "personen3", "personen4", "personen5", "personen6" };
        static const char *const end[]
            = { "/personen1", "/personen2", "/personen3", "/personen4", "/personen5", "/personen6" };
        for (int n = 0; n < TKategorie::PersGrpSlots; ++n) {
            TPersInfo *group = category.PersGrp(n);
            const TLookupInfo *function = category.PersFkt(n);
            // A slot needs both a group and a real function. The none entry, with its negative
            // number, would select no persons and is passed over.
            if (!IsSetGroup(group) || !function || function->LfdNr < 0)
                continue;
            const QList<PersonName> persons = extras.Persons(r, group, function->LfdNr);
            if (persons.isEmpty())
                continue;
            out.Tag(f, start[n]);
            for (const PersonName &person : persons) {
                out.Tag(f + 2, "person");
                out.Element(f + 4, "vorname", person.first);
                out.Element(f + 4, "nachname", person.last);
                out.Tag(f + 2, "/person");
            }
            out.Tag(f, end[n]);
        }
    }

    XmlWriter &out;
    RecordingExtras &extras;
};

// Shared by the exports of several media and of a single one. The target is opened before the
// first medium is visited, and Close comes after the root element's end tag, so a throw in between
// leaves an existing file untouched.
void WriteMedia(const QList<TMediumInfo *> &media, const QString &fileName, bool withProgress)
{
    // Marks from an earlier export would make Recording leave out category definitions that this
    // new file does not contain yet.
    ClearCategoryExportMarks();
    XmlWriter out(fileName);
    ModelExtras extras;
    Exporter exporter(out, extras);
    out.Header();
    out.Tag(0, "tvx2-medien");
    if (withProgress)
        ProgressLine->Start(int(media.size()));
    for (TMediumInfo *medium : media) {
        if (withProgress)
            ProgressLine->Step();
        exporter.Medium(medium, 2);
    }
    out.Tag(0, "/tvx2-medien");
    if (withProgress)
        ProgressLine->Finish();
    out.Close();
}

} // namespace

void SetXMLStatusPopup(const TXMLStatusPopup &popup)
{
    StatusPopup() = popup;
}

void ShowXMLStatus(const QString &text)
{
    // An unset callback is skipped, so an export also runs when no popup was ever registered.
    if (StatusPopup().show)
        StatusPopup().show(text);
}

void HideXMLStatus()
{
    if (StatusPopup().hide)
        StatusPopup().hide();
}

void ExportDatenbankXML(const QString &fileName)
{
    StatusScope status(QStringLiteral("Datenbank wird exportiert ..."));
    // A catalogue written before (or a failed export) leaves its marks; the
    // categories block sets every one again.
    ClearCategoryExportMarks();
    // Opened before the extras are built: a target that cannot be written is reported at once, not
    // after the scene and music tables have been read.
    XmlWriter out(fileName);
    CatalogueExtras extras;
    Exporter exporter(out, extras);
    out.Header();
    out.Tag(0, "tvx2-datenbank");
    const TSortList &media = MediaInNumberOrder();
    // One step for each medium and two around the categories: 10 media give 12 steps, matching the
    // Step calls below.
    ProgressLine->Start(media.Count() + 2);
    try {
        ProgressLine->Step();
        exporter.Categories(2);
        ProgressLine->Step();
        for (int i = 0; i < media.Count(); ++i) {
            ProgressLine->Step();
            exporter.Medium(media.Item<TMediumInfo>(i), 2);
        }
        out.Tag(0, "/tvx2-datenbank");
        // Inside the try block, so that a failed last write or commit also ends the progress line
        // before the error goes on to the caller.
        out.Close();
    } catch (...) {
        ProgressLine->Finish();
        throw;
    }
    ProgressLine->Finish();
}

void ExportMedienXML(const QList<TMediumInfo *> &media, const QString &fileName)
{
    StatusScope status(QStringLiteral("Medien werden exportiert ..."));
    try {
        // WriteMedia has no handler of its own. The one here ends the progress line when a medium
        // throws between its Start and Finish.
        WriteMedia(media, fileName, true);
    } catch (...) {
        ProgressLine->Finish();
        throw;
    }
}

void ExportMediumXML(TMediumInfo *medium, const QString &fileName)
{
    // The braces make a list of one, so the file has the same root element as an export of several
    // media. Neither popup nor progress line is used.
    WriteMedia({ medium }, fileName, false);
}

void ExportAufnahmeXML(TAufnInfo *recording, const QString &fileName)
{
    ClearCategoryExportMarks();
    XmlWriter out(fileName);
    ModelExtras extras;
    Exporter exporter(out, extras);
    out.Header();
    out.Tag(0, "tvx2-aufnahmen");
    // The recording stands directly below the root, without a medium element around it. Its
    // category definition is still included if its number is 100 or more, because the marks were
    // just cleared.
    exporter.Recording(recording, 2);
    out.Tag(0, "/tvx2-aufnahmen");
    out.Close();
}
