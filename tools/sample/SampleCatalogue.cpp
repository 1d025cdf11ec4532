/*
 * Builds a complete sample database on disk: it creates the empty tables, then fills them with
 * media, their recordings and the rows hanging from both. A running index decides each value by
 * remainders and quotients, so equal arguments give equal rows, apart from lending dates, which
 * count from today. A basic sample fills media, details, recordings and files; a full one also
 * runs FullContent, which first makes lookup rows and keeps their numbers, then completes rows the
 * main loop has appended. Parent rows are posted before their children, because a child stores the
 * number its parent has after posting.
 */
#include "SampleCatalogue.h"

#include "CatalogueSchema.h"
#include "CreateDatabase.h"
#include "Database.h"
#include "DatabaseSettings.h"
#include "ProgramSettings.h"
#include "Session.h"
#include "TMyMemIniFile.h"
#include "TMyTable.h"
#include "TPartialDate.h"
#include "TablePassword.h"

#include <QDate>
#include <QDir>
#include <QHash>
#include <QVariant>

#include <algorithm>
#include <map>
#include <memory>

namespace {

// The name is looked up in TablesFolder(), so SetTablesFolder must have run first. The caller owns
// the opened table, and letting the pointer go ends its use; several functions here rely on that
// by keeping the table in a local variable.
std::unique_ptr<TMyTable> openTable(const QString &name)
{
    std::unique_ptr<TMyTable> table(OpenTableAt(TablesFolder(), name, QString(), false, false, true));
    table->open();
    return table;
}

// Writes one field of the row being edited; nothing here posts it. Field names go through
// fromLatin1, so they must stay plain Latin-1 literals, while texts with umlauts are converted by
// the callers with fromUtf8 or QStringLiteral.
void set(TMyTable &table, const char *field, const QVariant &value)
{
    table.setValue(table.FieldIndex(QString::fromLatin1(field), true), value);
}

qint64 get(TMyTable &table, const char *field)
{
    return table.asInteger(table.FieldIndex(QString::fromLatin1(field), true));
}

// The categories a new recording can be given: the active ones (System
// bit 1) of the new database; category 0 stands for free LongPlay areas.
QList<int> ActiveCategories()
{
    // The result feeds i % categories.size() in the full sample, so the database just created has
    // to hold at least one active category.
    auto table = openTable(QStringLiteral("TVX2-Kategorien"));
    QList<int> active;
    for (table->first(); !table->eof(); table->next()) {
        if (get(*table, "LfdNr") > 0 && (get(*table, "System") & 1))
            active << int(get(*table, "LfdNr"));
    }
    return active;
}

// Where medium m stands in a numbering of at most 9999 a prefix: no prefix
// while four digits number them all, else blocks of equal size.
struct MediumNumber
{
    // Empty when the plain number suffices; the Praefix field is then left unset.
    QString prefix;
    int number;
};

// The largest number four digits can show. The settings written at the end compare with the same
// constant, so numbering and settings switch to prefixes at the same count.
constexpr int HighestNumber = 9999;

// Both divisions round up, which keeps perBlock at 9999 or less. With 10000 media there are 2
// blocks of 5000: m = 4999 becomes A 5000 and m = 5000 becomes B 1. With 25000 there are 3 blocks
// of 8334, and the last medium is C 8332. Letters A to Z cover 26 blocks, that is up to 259974
// media. A basic sample counts straight on as m + 1.
MediumNumber NumberOf(int m, int media, bool full)
{
    if (!full || media <= HighestNumber)
        return { QString(), m + 1 };
    const int blocks = (media + HighestNumber - 1) / HighestNumber;
    const int perBlock = (media + blocks - 1) / blocks;
    return { QString(QLatin1Char(char('A' + m / perBlock))), m % perBlock + 1 };
}

// A day of the recordings' years, complete; within a month of its own.
TPartialDate RecordingDay(int i)
{
    // The remainder by 28 keeps the day valid in February too; as i * 7 is a multiple of 7, the
    // days are 1, 8, 15 or 22. For i = 45 the result is 8 April 1985: 1980 + 5, 1 + 15 % 12, 1 +
    // 315 % 28.
    return MakePartialDate(1980 + i % 40, 1 + (i / 3) % 12, 1 + (i * 7) % 28);
}

} // namespace

// The list is built at the first call and shared afterwards, so the returned reference stays
// valid. Recordings take the titles in turn and append their index, which keeps repeated titles
// apart: recording 10 has the first title again, followed by (10).
const QStringList &SampleTitles()
{
    static const QStringList titles { QStringLiteral("Der Name der Rose"),
        QStringLiteral("Tatort: Reifezeugnis"), QStringLiteral("Die Blechtrommel"),
        QStringLiteral("Das Boot"), QStringLiteral("Lola rennt"),
        QStringLiteral("Heimat – Eine deutsche Chronik"), QStringLiteral("Sportschau"),
        QStringLiteral("Ein Käfig voller Narren"), QStringLiteral("Tagesschau"),
        QStringLiteral("Metropolis") };
    return titles;
}

// Ten media in a row hold one internal carrier, one external carrier, two DVDs and six cassettes.
// The returned number is stored as MedienArt, chooses the details table and serves as the group in
// the grouped lookup lists, so these values must agree everywhere.
int SampleMediumKind(int i)
{
    switch (i % 10) {
    case 0:
        return 1; // internal data carrier
    case 1:
        return 4; // external data carrier
    case 2:
    case 3:
        return 3; // DVD
    default:
        return 2; // cassette
    }
}

namespace {

// The rows of a lookup list without groups, after the rows it has: their
// numbers.
QList<int> AddLookupRows(const QString &tableName, const QStringList &names)
{
    auto table = openTable(tableName);
    // Ranks start at 0, so the row count is the next free one: after two existing rows the new
    // ones get 2, 3 and so on.
    int rank = int(table->recordCount());
    QList<int> numbers;
    for (const QString &name : names) {
        table->append();
        set(*table, "Rang", rank++);
        set(*table, "Name", name);
        table->post();
        // Field 0 holds the row's number. It is not set here and is read only after the post; the
        // order of the returned numbers is that of the names, which callers rely on when they
        // index the list.
        numbers << int(table->asInteger(0));
    }
    return numbers;
}

// The rows of a grouped lookup list (the group is the kind of medium), after
// the rows the group has: their numbers within the group.
QList<int> AddGroupRows(const QString &tableName, int group, const QStringList &names)
{
    // Unlike the plain lists, the number here is counted by hand within the group: the scan finds
    // the highest LfdNr in use, and the new rows go on from it. If the group ends at 2, the next
    // row gets LfdNr 3 and Rang 2; an empty group starts with 1 and 0.
    auto table = openTable(tableName);
    int last = 0;
    for (table->first(); !table->eof(); table->next()) {
        if (get(*table, "ID") == group)
            last = std::max(last, int(get(*table, "LfdNr")));
    }
    QList<int> numbers;
    for (const QString &name : names) {
        table->append();
        set(*table, "ID", group);
        set(*table, "LfdNr", ++last);
        set(*table, "Rang", last - 1);
        set(*table, "Name", name);
        table->post();
        numbers << last;
    }
    return numbers;
}

// Lending dates are stored as a count of days from 30 December 1899, the day zero of Delphi's
// TDateTime; 1 January 1900 gives 2.
double LendingDay(const QDate &date)
{
    return double(QDate(1899, 12, 30).daysTo(date));
}

// Walks round the list, so any index from 0 up fits: index 5 in a list of four gives element 1.
// The list must not be empty, and the reference returned is into the list itself, so it must not
// be a temporary that ends before the value is used.
template<typename T> const T &Pick(const QList<T> &list, int i)
{
    return list[i % list.size()];
}

// What a full sample adds: the lookup lists a user fills while cataloguing,
// the details of every kind of medium, persons, scenes, music titles,
// borrowers and lendings. The tables are those of the bulk transaction.
class FullContent
{
public:
    // Runs inside the bulk transaction and before the first medium, since every Fill method stores
    // numbers collected here. The groups 2, 3 and 4 are the medium kinds of SampleMediumKind; kind
    // 1 has no such lists. The systems of cassettes and DVDs are written as fixed numbers because
    // a new database already has those rows.
    FullContent()
    {
        const QString systems = QStringLiteral("TVX2-MedSysteme");
        const QString makers = QStringLiteral("TVX2-MedHersteller");
        const QString types = QStringLiteral("TVX2-MedTypen");
        m_cassetteSystems = { 1, 2 }; // PAL, NTSC of the new database
        m_dvdSystems = { 1, 3, 6, 7 }; // DVD-R, DVD+R, CD, CD-R
        m_extSystems = AddGroupRows(systems, 4, { QStringLiteral("USB-Festplatte"), QStringLiteral("NAS") });
        m_cassetteMakers = AddGroupRows(makers, 2,
            { QStringLiteral("BASF"), QStringLiteral("TDK"), QStringLiteral("Maxell"),
                QStringLiteral("Sony") });
        m_dvdMakers = AddGroupRows(makers, 3, { QStringLiteral("Verbatim"), QStringLiteral("TDK") });
        m_extMakers
            = AddGroupRows(makers, 4, { QStringLiteral("Western Digital"), QStringLiteral("Seagate") });
        m_cassetteTypes
            = AddGroupRows(types, 2, { QStringLiteral("E-240 HG"), QStringLiteral("E-180 Standard") });
        m_dvdTypes = AddGroupRows(types, 3, { QStringLiteral("4,7 GB"), QStringLiteral("700 MB") });
        m_extTypes = AddGroupRows(types, 4, { QStringLiteral("2,5 Zoll"), QStringLiteral("3,5 Zoll") });
        m_classes = AddLookupRows(QStringLiteral("TVX2-Klassen"),
            { QStringLiteral("Krimi"), QStringLiteral("Drama"), QStringLiteral("Komödie"),
                QStringLiteral("Nachrichten"), QStringLiteral("Fußball"), QStringLiteral("Abenteuer") });
        m_devices = AddLookupRows(QStringLiteral("TVX2-AufnGeraete"),
            { QStringLiteral("Videorecorder"), QStringLiteral("DVD-Rekorder"), QStringLiteral("Camcorder") });
        // The order matters: FillRecording treats position 0 as mono and each later one as stereo.
        m_sound = AddLookupRows(QStringLiteral("TVX2-TonInfos"),
            { QStringLiteral("Mono"), QStringLiteral("Stereo"), QStringLiteral("Dolby Surround") });
        // Here too the position counts: FillRecording takes 1 as wide screen.
        m_picture = AddLookupRows(
            QStringLiteral("TVX2-BildInfos"), { QStringLiteral("4:3"), QStringLiteral("16:9") });
        m_pictureQuality = AddLookupRows(QStringLiteral("TVX2-QualitaetBild"),
            { QStringLiteral("sehr gut"), QStringLiteral("gut"), QStringLiteral("mäßig") });
        m_soundQuality = AddLookupRows(
            QStringLiteral("TVX2-QualitaetTon"), { QStringLiteral("gut"), QStringLiteral("verrauscht") });
        m_languages = AddLookupRows(
            QStringLiteral("TVX2-Sprachen"), { QStringLiteral("Englisch"), QStringLiteral("Französisch") });
        m_places = AddLookupRows(QStringLiteral("TVX2-Standorte"),
            { QStringLiteral("Wohnzimmer, Regal 1"), QStringLiteral("Wohnzimmer, Regal 2"),
                QStringLiteral("Keller") });
        m_projects = AddProjects();
        m_persons = AddPersons();
        m_borrowers = AddBorrowers();
        AddKeywords();
    }

    // Completes a medium row that the caller has appended and will post, replacing the Standort 1
    // set there. The remainders use different divisors, so the features mix instead of always
    // falling on the same media. The pictogram goes by m / 4, because m % 4 is fixed at 3 in that
    // branch: m = 3 takes the first of the six, m = 7 the second, m = 27 the first again.
    void FillMedium(TMyTable &medium, int m, int kind)
    {
        // A folder stands where its computer stands.
        set(medium, "Standort", kind == 1 ? -1 : Pick(m_places, m));
        // Some media show a pictogram of their own, others that of their
        // first recording's category; the rest none.
        if (m % 4 == 1) {
            set(medium, "SymbolQu", 1);
        } else if (m % 4 == 3) {
            // Spielfilm, Sport, Reise, Familie, Dokumentation, Trickfilm.
            static const QList<int> pictograms { 3, 6, 11, 10, 12, 15 };
            set(medium, "SymbolQu", 0);
            set(medium, "SymbolNr", Pick(pictograms, m / 4));
        }
        // One medium in nine belongs to a project, the two projects alternating: m = 4 gets the
        // first, m = 13 the second.
        if (m % 9 == 4)
            set(medium, "Projekt", Pick(m_projects, m));
        set(medium, "Art", 1 + (m % 5 == 3 ? 2 : 0)); // Original, some copies
        set(medium, "Geschuetzt", m % 6 == 1);
        if (m % 4 == 2)
            set(medium, "Infos", QStringLiteral("Hülle beschriftet, Etikett vom %1.").arg(1990 + m % 30));
    }

    // Called after the basic values are set, so its Laenge replaces the 240 given there while
    // LPFaktor stays. The system goes by m / 7 and changes only every seven media, independently
    // of maker and type, which change with each m. For m = 15 this gives length 195, the first
    // system and, 15 being a multiple of 5, all four sound tracks.
    void FillCassette(TMyTable &cassette, int m)
    {
        static const int lengths[] = { 240, 180, 300, 195 };
        set(cassette, "Laenge", lengths[m % 4]);
        set(cassette, "System", Pick(m_cassetteSystems, m / 7));
        set(cassette, "Hersteller", Pick(m_cassetteMakers, m));
        set(cassette, "Typ", Pick(m_cassetteTypes, m));
        set(cassette, "Videonorm", m % 8 == 5 ? 3 : 1); // S-VHS, VHS
        // The sound tracks name languages: German, the original, and on
        // some tapes two more.
        set(cassette, "TonSpur1", 2);
        set(cassette, "TonSpur2", 1);
        if (m % 5 == 0) {
            set(cassette, "TonSpur3", m_languages[0]);
            set(cassette, "TonSpur4", m_languages[1]);
        }
    }

    // Serves kinds 3 and 4, which share one table; whatever is not a DVD is treated as an external
    // carrier. Names count the tens of media, so the DVDs m = 12 and m = 13 are both "Filmabend
    // 2", and the carrier m = 11 is "Sicherung 2" with the folder Filme/2/.
    void FillExternal(TMyTable &details, int kind, int m)
    {
        const bool dvd = kind == 3;
        set(details, "Bezeichnung",
            dvd ? QStringLiteral("Filmabend %1").arg(1 + m / 10)
                : QStringLiteral("Sicherung %1").arg(1 + m / 10));
        set(details, "System", Pick(dvd ? m_dvdSystems : m_extSystems, m));
        set(details, "Hersteller", Pick(dvd ? m_dvdMakers : m_extMakers, m));
        set(details, "Typ", Pick(dvd ? m_dvdTypes : m_extTypes, m));
        set(details, "LastDrive",
            dvd ? QStringLiteral("/media/cdrom/") : QStringLiteral("/media/sicherung/"));
        if (!dvd)
            set(details, "SubDirPath", QStringLiteral("Filme/%1/").arg(1 + m / 10));
        // The free space is one to seven tenths of the capacity. Dividing before multiplying keeps
        // it within an int: 976762584 * 7 would overflow 32 bits, 97676258 * 7 does not. The DVD m
        // = 12 gets 458984 * 6 = 2753904.
        const int capacity = dvd ? 4589840 : 976762584; // KB: a DVD-5, a 1-TB disk
        set(details, "Kapazitaet", capacity);
        set(details, "Verfuegbar", capacity / 10 * (m % 7 + 1));
    }

    // The folder number is m + 1, the same as in the medium's title: m = 10 is "Medium 11" and has
    // "Ordner 11".
    void FillInternal(TMyTable &details, int m)
    {
        set(details, "Verzeichnis", QStringLiteral("/srv/video/Aufnahmen/Ordner %1/").arg(m + 1));
    }

    // Adds to a recording row that the caller has appended and posts afterwards; the numbers
    // stored come from the lists made in the constructor.
    void FillRecording(TMyTable &recording, int i, int category)
    {
        set(recording, "Klasse", Pick(m_classes, i));
        set(recording, "AufnGeraet", Pick(m_devices, i));
        // The options agree with the sound and picture details: stereo for
        // stereo and surround sound, wide screen for 16:9.
        const int sound = i % int(m_sound.size());
        const int picture = i % 5 == 1 ? 1 : 0;
        // The flags are collected first and written once. For i = 1, stereo and 16:9 give 1024 +
        // 16 = 1040; for i = 2, surround sound and black and white give 1024 + 4 = 1028.
        quint32 options = 0;
        if (sound > 0)
            options |= 1u << 10; // Stereo
        if (picture == 1)
            options |= 1u << 4; // Breitbild (16:9)
        if (i % 11 == 2)
            options |= 1u << 2; // S/W
        set(recording, "AufnOpts", qint64(options));
        set(recording, "TonInfo", m_sound[sound]);
        set(recording, "BildInfo", m_picture[picture]);
        set(recording, "BildQualitaet", Pick(m_pictureQuality, i));
        set(recording, "TonQualitaet", Pick(m_soundQuality, i));
        set(recording, "TonKanalA", 2); // Deutsch
        if (i % 4 == 1)
            set(recording, "TonKanalB", 1); // Originalsprache
        set(recording, "Generation", 1 + i % 3);
        // This text is the channel and ExtraTextB the series; the captions for both fields are
        // written to the database settings at the end of MakeSampleCatalogue.
        static const char *const channels[] = { "ARD", "ZDF", "3sat", "arte", "WDR" };
        set(recording, "ExtraTextA", QString::fromLatin1(channels[i % 5]));
        // Since i % 3 is 1 here, i % 6 can only be 1 or 4, so the series are numbered 2 and 5.
        if (i % 3 == 1)
            set(recording, "ExtraTextB", QStringLiteral("Sendereihe %1").arg(1 + i % 6));
        if (i % 6 == 0)
            set(recording, "TechInfos", QStringLiteral("Aufgenommen mit Timer, Bild leicht verrauscht."));
        (void)category;
    }

    // Keywords, persons of the films and cartoons, scenes and music titles
    // of some recordings: each recording's number is known once it is
    // posted.
    void AddRecordingParts(int recordingNr, int i, int category, double length)
    {
        // Keywords of the group the category offers, one to three, on four
        // of five of its recordings.
        const auto group = m_keywordGroups.find(m_keywordGroupOf.value(category));
        // A category without a keyword group makes value() return 0, and no group has the number
        // 0, so the search fails and no keywords are linked.
        if (group != m_keywordGroups.end() && i % 5 != 4) {
            const KeywordGroup &keywords = group->second;
            // Not by i % 3: a category's recordings repeat it.
            for (int k = 0; k <= (i / 7) % 3; ++k) {
                // The links table can be written although the group is const, since a const
                // unique_ptr still gives access to a modifiable table. Steps of 3 keep up to three
                // keywords distinct as long as a list has at least seven: i = 15 in a group of
                // seven takes positions 3, 6 and 9 % 7 = 2. A list of six would give the first one
                // twice and so link it to the recording two times.
                TMyTable &links = *keywords.links;
                links.append();
                set(links, "AufnNr", recordingNr);
                set(links, "Szene", 0);
                set(links, "Position", k);
                set(links, "ID", keywords.numbers[(i / 5 + 3 * k) % keywords.numbers.size()]);
                links.post();
            }
        }
        if (category == 1 || category == 13) {
            // Person category 1: director (function 1), actors (2).
            Link(recordingNr, 1, 0, Pick(m_persons, i));
            // Position counts from 0 within each function, so the first actor has 0 just as the
            // director has. The offsets 0, 3 and 7 are distinct among twelve persons, so nobody
            // appears twice in one recording.
            Link(recordingNr, 2, 0, Pick(m_persons, i + 3));
            Link(recordingNr, 2, 1, Pick(m_persons, i + 7));
        }
        if (i % 5 == 0) {
            // Scenes start at quarters of the recording and last a fifth of it, so they neither
            // overlap nor run past its end: a length of 1100 gives starts 0, 275 and 550, each 220
            // long.
            for (int k = 0; k < 3; ++k) {
                m_scenes->append();
                set(*m_scenes, "AufnNr", recordingNr);
                set(*m_scenes, "TimeCode", length / 4 * k);
                set(*m_scenes, "Laenge", length / 5);
                static const char *const scenes[] = { "Vorspann", "Verfolgungsjagd am Hafen", "Abspann" };
                set(*m_scenes, "Beschreibung", QString::fromUtf8(scenes[k]));
                m_scenes->post();
            }
        }
        if (i % 7 == 3) {
            static const struct
            {
                const char *title, *artist, *source;
            } titles[] = {
                { "Yesterday", "The Beatles", "Help!" },
                { "Freie Melodie", "Tanzorchester Klaus Wunderlich", "Schallplatte" },
                { "Thema aus Das Boot", "Klaus Doldinger", "Filmmusik" },
            };
            // Neighbouring entries of the three are taken, so the two titles always differ; i = 3
            // takes the first and second. They run from 60 to 210 and from 260 to 440, without
            // overlap and well inside the shortest recording of 1100.
            for (int k = 0; k < 2; ++k) {
                const auto &title = titles[(i + k) % 3];
                m_music->append();
                set(*m_music, "AufnNr", recordingNr);
                set(*m_music, "TimeCode", 60.0 + k * 200);
                set(*m_music, "Laenge", 150.0 + k * 30);
                set(*m_music, "Titel", QString::fromUtf8(title.title));
                set(*m_music, "Interpret", QString::fromUtf8(title.artist));
                set(*m_music, "Quelle", QString::fromUtf8(title.source));
                set(*m_music, "Gema", k == 0);
                m_music->post();
            }
        }
    }

    // Some media are lent now, one of them overdue and reminded; others
    // were lent and have come back.
    void AddLendings(int mediumNr, int m)
    {
        // The day is read once, so all dates in the row are relative to the same day even if
        // midnight passes in between.
        const QDate today = QDate::currentDate();
        const int kind = m % 25;
        if (kind != 7 && kind != 12 && kind != 19)
            return;
        // Three media in 25 reach this point. The borrower goes by m / 25, so one person has all
        // three of a block, and the next block goes to the next person.
        m_lendings->append();
        set(*m_lendings, "MediumNr", mediumNr);
        set(*m_lendings, "Ausleiher", Pick(m_borrowers, m / 25));
        // The lending is over: for m = 12 it began 72 days ago, was due 58 days ago and ended 60
        // days ago, two days early. The shared m % 30 shifts all three dates together and keeps
        // their order.
        if (kind == 12) {
            set(*m_lendings, "Status", 3);
            set(*m_lendings, "Von", LendingDay(today.addDays(-60 - m % 30)));
            set(*m_lendings, "Bis", LendingDay(today.addDays(-46 - m % 30)));
            set(*m_lendings, "Rueckgabe", LendingDay(today.addDays(-48 - m % 30)));
            set(*m_lendings, "Bemerkung", QStringLiteral("Pünktlich zurück"));
        } else {
            set(*m_lendings, "Status", 2);
            // Kind 7 was lent 5 days ago and is due in 9 days. Kind 19 was lent 30 days ago and
            // was due 16 days ago; the reminder is dated 13 days ago and the extension runs until
            // 5 days from now.
            const int from = kind == 19 ? -30 : -5;
            set(*m_lendings, "Von", LendingDay(today.addDays(from)));
            set(*m_lendings, "Bis", LendingDay(today.addDays(from + 14)));
            if (kind == 19) {
                set(*m_lendings, "Mahn1", LendingDay(today.addDays(from + 17)));
                set(*m_lendings, "Verl1", LendingDay(today.addDays(from + 35)));
                set(*m_lendings, "Bemerkung", QStringLiteral("Verlängert nach Mahnung"));
            }
        }
        m_lendings->post();
    }

    // Must run before AddRecordingParts and AddLendings, which use these tables without checking
    // the pointers. The keyword link tables are not among them; the constructor has already opened
    // those.
    void Open()
    {
        m_scenes = openTable(QStringLiteral("TVX2-Szenen"));
        m_music = openTable(QStringLiteral("TVX2-Musik"));
        m_links = openTable(QStringLiteral("TVX2-Pers_L0001"));
        m_lendings = openTable(QStringLiteral("TVX2-VerlInfos"));
    }

private:
    struct KeywordGroup
    {
        // Numbers of the keywords in the order they were added; AddRecordingParts picks from them
        // by position.
        QList<int> numbers;
        // Stays open for the whole run, as recordings add links to it one by one. It also makes
        // the struct movable but not copyable.
        std::unique_ptr<TMyTable> links;
    };

    // The keyword groups the new database's categories point at, made as
    // the presets window makes a group, each with the keywords a user gives
    // such recordings.
    void AddKeywords()
    {
        {
            // The inner block closes the category table before any group is made. Only categories
            // with a number above 0 that name a group are remembered; the others count as having
            // none.
            auto categories = openTable(QStringLiteral("TVX2-Kategorien"));
            for (categories->first(); !categories->eof(); categories->next()) {
                const int category = int(get(*categories, "LfdNr"));
                const int group = int(get(*categories, "StwGrp1"));
                if (category > 0 && group > 0)
                    m_keywordGroupOf.insert(category, group);
            }
        }
        // The numbers must match the StwGrp1 values of the categories, or the group is made but no
        // recording uses it. Each list needs seven keywords or more, because AddRecordingParts
        // steps through it in threes.
        const struct
        {
            int number;
            const char *name;
            std::initializer_list<const char *> keywords;
        } groups[] = {
            { 1, "Filmthemen",
                { "Literaturverfilmung", "Mittelalter", "Krieg", "Großstadt", "Liebe", "Verfolgungsjagd",
                    "Klassiker", "Stummfilm", "Kriminalfall", "Ärzte" } },
            { 2, "Sportarten",
                { "Fußball", "Bundesliga", "Tennis", "Leichtathletik", "Formel 1", "Skispringen",
                    "Olympische Spiele" } },
            { 3, "Reiseziele",
                { "Italien", "Toskana", "Alpen", "Nordsee", "Ostsee", "Paris", "Städtereise" } },
        };
        auto infos = openTable(QStringLiteral("TVX2-Stw_Infos"));
        for (const auto &group : groups) {
            infos->append();
            set(*infos, "LfdNr", group.number);
            set(*infos, "Bez", QString::fromUtf8(group.name));
            set(*infos, "System", false);
            infos->post();
            // Creates the group's tables, so it has to come before the pool and link tables are
            // opened by name below.
            CreateKeywordGroupTables(group.number);
            KeywordGroup &made = m_keywordGroups[group.number];
            // The pool is needed only while its keywords are added and closes with each round,
            // whereas the link table is kept in the map.
            auto pool = openTable(StwPoolTableName(group.number));
            for (const char *keyword : group.keywords) {
                pool->append();
                set(*pool, "Text", QString::fromUtf8(keyword));
                pool->post();
                made.numbers << int(pool->asInteger(0));
            }
            made.links = openTable(StwLinkTableName(group.number));
        }
    }

    // Posts one link between a recording and a person. Both must already have their numbers, so
    // the recording is posted first; the persons come from the constructor.
    void Link(int recordingNr, int function, int position, int person)
    {
        m_links->append();
        set(*m_links, "AufnNr", recordingNr);
        set(*m_links, "Szene", 0);
        set(*m_links, "Fkt", function);
        set(*m_links, "Position", position);
        set(*m_links, "ID", person);
        m_links->post();
    }

    static QList<int> AddProjects()
    {
        auto table = openTable(QStringLiteral("TVX2-Projekte"));
        const struct
        {
            const char *name, *shortName;
            TPartialDate from, to;
        } projects[] = {
            { "Urlaub in der Toskana", "TOS", MakePartialDate(1995, 7, 1), MakePartialDate(1995, 7, 21) },
            { "Hochzeit Anna und Bernd", "HOC", MakePartialDate(2003, 5, 17), MakePartialDate(2003, 5, 17) },
        };
        QList<int> numbers;
        // Ranks start at 0 here, without regard to rows in the table, unlike in AddLookupRows. The
        // second project begins and ends on the same day, which gives a project of one day.
        int rank = 0;
        for (const auto &project : projects) {
            table->append();
            set(*table, "Rang", rank++);
            set(*table, "Bezeichnung", QString::fromUtf8(project.name));
            set(*table, "Kuerzel", QString::fromLatin1(project.shortName));
            set(*table, "Beginn", project.from);
            set(*table, "Ende", project.to);
            set(*table, "Kommentar", QStringLiteral("Aufnahmen mit dem Camcorder"));
            table->post();
            numbers << int(table->asInteger(0));
        }
        return numbers;
    }

    static QList<int> AddPersons()
    {
        auto table = openTable(QStringLiteral("TVX2-Pers_P0001"));
        // Last name first, then first name. The length and order of this list decide whom
        // AddRecordingParts links: with fewer than eight entries its offset 7 would wrap round and
        // could name the director again as an actor.
        static const char *const names[][2] = { { "Annaud", "Jean-Jacques" }, { "Connery", "Sean" },
            { "Petersen", "Wolfgang" }, { "Prochnow", "Jürgen" }, { "Tykwer", "Tom" },
            { "Potente", "Franka" }, { "Schlöndorff", "Volker" }, { "Bennent", "David" },
            { "Reitz", "Edgar" }, { "Lang", "Fritz" }, { "Helm", "Brigitte" }, { "Grönemeyer", "Herbert" } };
        QList<int> numbers;
        for (const auto &name : names) {
            table->append();
            set(*table, "Nachname", QString::fromUtf8(name[0]));
            set(*table, "Vorname", QString::fromUtf8(name[1]));
            table->post();
            numbers << int(table->asInteger(0));
        }
        return numbers;
    }

    static QList<int> AddBorrowers()
    {
        auto table = openTable(QStringLiteral("TVX2-VerlPersonen"));
        // Empty strings are written to the row like other values, so the sample has borrowers with
        // and without title, company and mail address.
        const struct
        {
            const char *last, *first, *title, *company, *street, *zip, *town, *phone, *mail;
        } borrowers[] = {
            { "Dietz", "Dora", "", "", "Hafenstraße 3", "89073", "Ulm", "0731 123456",
                "dora.dietz@example.org" },
            { "Berger", "Bert", "Dr.", "", "Am Markt 12", "53111", "Bonn", "0228 987654", "" },
            { "Meier", "Anna", "", "Stadtbücherei", "Schulweg 1", "50667", "Köln", "0221 555123",
                "anna.meier@example.org" },
        };
        QList<int> numbers;
        for (const auto &b : borrowers) {
            table->append();
            set(*table, "Nachname", QString::fromUtf8(b.last));
            set(*table, "Vorname", QString::fromUtf8(b.first));
            set(*table, "Titel", QString::fromUtf8(b.title));
            set(*table, "Firma", QString::fromUtf8(b.company));
            set(*table, "Strasse", QString::fromUtf8(b.street));
            set(*table, "Land", QStringLiteral("D"));
            set(*table, "PLZ", QString::fromLatin1(b.zip));
            set(*table, "Ort", QString::fromUtf8(b.town));
            set(*table, "TelPrivat", QString::fromLatin1(b.phone));
            set(*table, "EMail", QString::fromLatin1(b.mail));
            set(*table, "Kommentar", QStringLiteral("Bringt die Kassetten immer zurückgespult."));
            table->post();
            numbers << int(table->asInteger(0));
        }
        return numbers;
    }

    // These lists hold row numbers, not names. They are filled by the constructor and only read
    // afterwards.
    QList<int> m_cassetteSystems, m_dvdSystems, m_extSystems;
    QList<int> m_cassetteMakers, m_dvdMakers, m_extMakers;
    QList<int> m_cassetteTypes, m_dvdTypes, m_extTypes;
    QList<int> m_classes, m_devices, m_sound, m_picture, m_pictureQuality, m_soundQuality;
    QList<int> m_languages, m_places, m_projects, m_persons, m_borrowers;
    // Null until Open() has run; they are closed when the FullContent object is destroyed.
    std::unique_ptr<TMyTable> m_scenes, m_music, m_links, m_lendings;
    QHash<int, int> m_keywordGroupOf; // category → keyword group
    // A std::map builds its entries in place, so it can hold the uncopyable KeywordGroup, and the
    // reference AddKeywords keeps to an entry stays valid when others are added.
    std::map<int, KeywordGroup> m_keywordGroups;
};

} // namespace

// The order of the first steps is fixed: the current database is set before its folders are used,
// the folders exist before the tables are created, and both password and tables folder are set
// before openTable is first called.
void MakeSampleCatalogue(
    const QString &folder, const QString &name, int media, int recordingsPerMedium, SampleContent content)
{
    SetCurrentDatabase(folder, name);
    QDir().mkpath(CurrentDBTablesFolder);
    QDir().mkpath(CurrentDBPicturesFolder);
    CreateDatabaseTables(CurrentDBTablesFolder);
    engine::Session::instance().addPassword(CatalogueTablePassword());
    SetTablesFolder(CurrentDBTablesFolder);
    {
        // Only a full sample uses this list; a basic one takes the categories 1 to 14 in turn.
        const QList<int> categories = ActiveCategories();
        auto mediaTable = openTable(QStringLiteral("TVX2-Medien"));
        auto cassettes = openTable(QStringLiteral("TVX2-Kassetten"));
        auto dvds = openTable(QStringLiteral("TVX2-ExtMedien"));
        auto internal = openTable(QStringLiteral("TVX2-IntMedien"));
        auto recordings = openTable(QStringLiteral("TVX2-Aufnahmen"));
        auto files = openTable(QStringLiteral("TVX2-AufnDateien"));
        const QStringList &titles = SampleTitles();
        // Declared after the tables and thus destroyed before them, so the database it was given
        // through mediaTable is still in use when it ends.
        engine::Transaction bulk(*mediaTable->database());
        std::unique_ptr<FullContent> full;
        // The object exists only for a full sample, and the pointer itself serves as the flag in
        // the loops below.
        if (content == SampleContent::Full) {
            full = std::make_unique<FullContent>();
            full->Open();
        }
        for (int m = 0; m < media; ++m) {
            const int kind = SampleMediumKind(m);
            const MediumNumber number = NumberOf(m, media, full != nullptr);
            mediaTable->append();
            set(*mediaTable, "MedienArt", kind);
            if (!number.prefix.isEmpty())
                set(*mediaTable, "Praefix", number.prefix);
            set(*mediaTable, "Nummer", number.number);
            set(*mediaTable, "Titel", QStringLiteral("Medium %1").arg(m + 1));
            set(*mediaTable, "Standort", 1);
            if (full)
                full->FillMedium(*mediaTable, m, kind);
            mediaTable->post();
            // Read after the post. Details, lendings and recordings all store this number as
            // MediumNr.
            const int lfdNr = int(mediaTable->asInteger(0));
            // Kinds 3 and 4 share the last table. The pointer only borrows; the unique_ptrs above
            // keep the tables.
            TMyTable *details = kind == 2 ? cassettes.get() : kind == 1 ? internal.get() : dvds.get();
            details->append();
            set(*details, "MediumNr", lfdNr);
            if (kind == 2) {
                // The table holds a cassette's nominal length in minutes.
                set(*details, "Laenge", 240);
                // A cassette recorded in LongPlay holds twice its length.
                set(*details, "LPFaktor", 2.0);
            }
            if (full) {
                if (kind == 2)
                    full->FillCassette(*details, m);
                else if (kind == 1)
                    full->FillInternal(*details, m);
                else
                    full->FillExternal(*details, kind, m);
            }
            details->post();
            if (full)
                full->AddLendings(lfdNr, m);

            for (int k = 0; k < recordingsPerMedium; ++k) {
                // Counts recordings across all media: with 5 per medium, m = 2 and k = 3 give 13.
                // Titles, dates, categories and extras all derive from it, so changing
                // recordingsPerMedium changes which medium gets what.
                const int i = m * recordingsPerMedium + k;
                const int category = full ? categories[i % categories.size()] : 1 + i % 14;
                // Lengths run from 1100 to 1160 while recordings start 1200 apart, so one always
                // ends before the next begins.
                const double length = 1100.0 + (i % 7) * 10;
                recordings->append();
                set(*recordings, "MediumNr", lfdNr);
                set(*recordings, "Index", k);
                set(*recordings, "TimeCode", k * 1200.0);
                set(*recordings, "Laenge", length);
                if (full) {
                    // A full sample stores complete days: i = 9 lasts from 8 to 12 April 1989, the
                    // four days being added through QDate. The basic branch below stores the year
                    // alone, shifted to the upper 16 bits with month and day zero, so i = 0 gives
                    // 1980 * 65536 = 129761280.
                    const TPartialDate day = RecordingDay(i);
                    set(*recordings, "VonDatum", day);
                    // A series of a few days now and then, else the one day.
                    set(*recordings, "BisDatum",
                        i % 10 == 9 ? DateToPartialDate(PartialDateToDate(day).addDays(4)) : day);
                } else {
                    set(*recordings, "VonDatum", (1980 + i % 40) << 16);
                }
                set(*recordings, "Titel", QStringLiteral("%1 (%2)").arg(titles[i % titles.size()]).arg(i));
                set(*recordings, "Kategorie", category);
                // Every eighth recording has both texts, every other fourth one only the contents,
                // and the rest neither, so empty fields occur as well.
                if (i % 4 == 0)
                    set(*recordings, "Inhalt",
                        QStringLiteral("Kurzer Inhalt der Aufnahme %1 mit ein paar Worten.").arg(i));
                if (i % 8 == 0)
                    set(*recordings, "Kommentar", QStringLiteral("Kommentar %1").arg(i));
                if (full)
                    full->FillRecording(*recordings, i, category);
                recordings->post();
                const int recordingNr = int(recordings->asInteger(0));
                // Only the internal and external data carriers hold recordings as files; cassettes
                // and DVDs get no file row. The index in name and size makes each file different.
                if (kind == 1 || kind == 4) {
                    files->append();
                    set(*files, "AufnNr", recordingNr);
                    set(*files, "Dateiname", QStringLiteral("aufnahme-%1.mkv").arg(i));
                    set(*files, "Groesse", 700000 + i);
                    files->post();
                }
                if (full)
                    full->AddRecordingParts(recordingNr, i, category, length);
            }
        }
        // Closes the tables FullContent holds before the commit. Nothing after this point may use
        // full.
        full.reset();
        bulk.commit();
    }
    // The block above has let go of its own tables by now; whatever is still open is closed before
    // the passwords are removed.
    CloseAllTables();
    engine::Session::instance().removeAllPasswords();
    // The numbering settings a user has once the first open asked for them,
    // so that the sample opens without asking: four digits for more than
    // 999 media; prefixes that tell the numbers apart past 9999.
    const bool prefixed = content == SampleContent::Full && media > HighestNumber;
    // A basic sample of up to 999 media writes no settings at all. A full one of that size opens
    // them for the captions below and leaves Digits as it is.
    if (media > 999 || content == SampleContent::Full) {
        OpenDatabaseIni(folder, name);
        if (media > 999)
            DatabaseSettings.Digits = 4;
        // Uses the same condition as NumberOf. With 10000 media the numbers 1 to 5000 occur under
        // both A and B, so a number identifies a medium only together with its prefix.
        if (prefixed) {
            DatabaseSettings.Prefix = true;
            DatabaseSettings.PrefixNotUnique = false;
        }
        // Comes after the fields above are changed and before the format is saved, so that derived
        // values are based on the new ones.
        DatabaseSettings.UpdateDerived();
        SaveMediumNumberFormat();
        if (content == SampleContent::Full) {
            // The recordings' first extra text names the channel, the second
            // the series.
            DatabaseIni->WriteString(
                QStringLiteral("Anzeige"), QStringLiteral("Extra-LbA"), QStringLiteral("Sender"));
            DatabaseIni->WriteBool(QStringLiteral("Anzeige"), QStringLiteral("Extra-ShA"), true);
            DatabaseIni->WriteString(
                QStringLiteral("Anzeige"), QStringLiteral("Extra-LbB"), QStringLiteral("Sendereihe"));
            DatabaseIni->WriteBool(QStringLiteral("Anzeige"), QStringLiteral("Extra-ShB"), true);
        }
        // DatabaseIni is used only between OpenDatabaseIni and this call, so further settings have
        // to be written above it.
        CloseDatabaseIni();
    }
}
