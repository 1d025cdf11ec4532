/*
 * Creates the tables of a new catalogue database and writes the default rows they start with.
 * CreateDatabaseTables opens the database, points the shared `current` at the creation under way
 * and runs CreateAllTables in one transaction; that makes each table from its schema definition
 * and passes it to its filler, if it has one. Fillers find pictures through BitmapFolder and
 * report files that fail to load through the `windows` object, which is silent until another is
 * set. The Create... functions also work on their own: with no creation under way they use the
 * database in TablesFolder() instead.
 */
#include "CreateDatabase.h"

#include "CatalogueSchema.h"
#include "Collation.h"
#include "Database.h"
#include "PendingMessages.h"
#include "ProgressIndicator.h"
#include "Session.h"
#include "StringHelpers.h"
#include "TablePassword.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSet>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>

namespace {

// --- the windows above ----------------------------------------------------

class SilentWindows final : public TCreateDatabaseWindows
{
public:
    void ShowStatus(const QString &) override { }
    void HideStatus() override { }
    // With no windows set, messages are still processed, but only when an application object
    // exists, so a creation can also run without one.
    void ProcessMessages() override
    {
        if (QCoreApplication::instance())
            ProcessPendingMessages();
    }
    // Answers at once, so a warning about missing pictures never holds up a creation that has no
    // windows.
    int ShowMessage(const TWindowMessage &) override { return 1; }
};

SilentWindows silentWindows;
// Never null: SetCreateDatabaseWindows puts the silent object back when it is given nullptr, so
// callers use the pointer without a check.
TCreateDatabaseWindows *windows = &silentWindows;

// Empty means that no folder has been set and BitmapFolder has to search. As a static inside a
// function, the string is constructed on first use, whatever the order in which other globals are
// set up.
QString &bitmapFolderSetting()
{
    static QString folder;
    return folder;
}

// --- the creation under way -----------------------------------------------

struct Creation
{
    QString folder;
    // Held for the whole creation, so that every table is made through the same database object
    // and falls under its one transaction.
    std::shared_ptr<engine::Database> database;
    QSet<QString> made; // lower-case names of the tables made so far
};

// Set only while CreateDatabaseTables runs, and points to a local variable there, so it must be
// back to nullptr before that function is left, by either way. It is a plain global: one creation
// at a time.
Creation *current = nullptr;

// Makes the table in the database and returns a handle that is set up but not yet opened; the
// caller opens it if it has rows to write. During a creation the shared database object is used,
// otherwise the one for TablesFolder() is opened.
std::unique_ptr<TMyTable> CreateFromDefinition(const engine::TableDef &definition)
{
    const QString folder = current ? current->folder : TablesFolder();
    const std::shared_ptr<engine::Database> database
        = current ? current->database : engine::Database::open(folder);
    database->createTable(definition);
    // The password goes on before the first row is written. ProtectTable
    // would pack the table, which cannot run inside the transaction that
    // creation is; the password is all a new, empty table needs.
    if (IsProtectedCatalogueTable(definition.name))
        database->setTablePassword(definition.name, CatalogueTablePassword());
    // Recorded in lower case because CreateAllTables looks names up in lower case. This is how it
    // learns of the person tables that FillPersInfos made on the way.
    if (current)
        current->made.insert(definition.name.toLower());

    auto table = std::make_unique<TMyTable>();
    table->setDatabaseName(folder);
    // Only the handle's name carries the extension; the definition, the password call and the set
    // of made tables use the bare name.
    table->setTableName(definition.name + QStringLiteral(".DB"));
    table->setExclusive(true);
    return table;
}

// --- writing rows ---------------------------------------------------------

QString Text(const char *utf8)
{
    // The literals hold umlauts ("Löschen", "Rücken"), so they are read as UTF-8; Latin-1 would
    // turn each umlaut into two characters.
    return QString::fromUtf8(utf8);
}

// Sets a field of the current row, so it belongs between append() and post(). The field is looked
// up by name on every call, which is fine for the few default rows; AddGroupRows fetches its
// indexes once instead.
void Set(TMyTable &table, const char *field, const QVariant &value)
{
    table.setValue(table.FieldIndex(QString::fromLatin1(field), true), value);
}

// Rows of a lookup list without group: LfdNr is the auto number, Rang
// counts from 0 in the order given.
void AddRankedRows(TMyTable &table, std::initializer_list<const char *> names)
{
    int rank = 0;
    for (const char *name : names) {
        table.append();
        // LfdNr is left alone so that the table numbers the row itself. Of { "Original", "Master"
        // }, "Original" gets Rang 0 and "Master" Rang 1.
        Set(table, "Rang", rank++);
        Set(table, "Name", Text(name));
        table.post();
    }
}

// --- default pictures -----------------------------------------------------

const QList<QRgb> &StandardColours()
{
    // The position in this list is the pixel value in the built-in picture, for example 0 for
    // black, 9 for red, 13 for magenta and 15 for white. BmpKatUnbekannt draws with these four
    // colours only, so its conversion loses nothing.
    static const QList<QRgb> colours { qRgb(0x00, 0x00, 0x00), qRgb(0x80, 0x00, 0x00), qRgb(0x00, 0x80, 0x00),
        qRgb(0x80, 0x80, 0x00), qRgb(0x00, 0x00, 0x80), qRgb(0x80, 0x00, 0x80), qRgb(0x00, 0x80, 0x80),
        qRgb(0x80, 0x80, 0x80), qRgb(0xC0, 0xC0, 0xC0), qRgb(0xFF, 0x00, 0x00), qRgb(0x00, 0xFF, 0x00),
        qRgb(0xFF, 0xFF, 0x00), qRgb(0x00, 0x00, 0xFF), qRgb(0xFF, 0x00, 0xFF), qRgb(0x00, 0xFF, 0xFF),
        qRgb(0xFF, 0xFF, 0xFF) };
    return colours;
}

// Expects an image that is not null, as a null image cannot be saved and would give an empty
// stream. LoadDefaultPicture sees to that by putting in the built-in picture first.
QByteArray BitmapStream(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// The picture of a default bitmap file as a bitmap stream for a graphic
// field; a file that cannot be loaded as a bitmap is collected under its
// file name and replaced by the built-in picture.
QByteArray LoadDefaultPicture(const QString &folder, const QString &name, QStringList &failed)
{
    // The folder is joined to the file name without a separator, so it must end in a slash, as
    // every result of BitmapFolder does.
    const QString fileName = name + QStringLiteral(".bmp");
    QFile file(folder + fileName);
    QImage image;
    if (file.open(QIODevice::ReadOnly)) {
        // Bitmaps only, as the file's name says, whatever the content claims.
        QImageReader reader(&file, "bmp");
        // Without this the reader may go by the content and accept another image format under a
        // .bmp name.
        reader.setAutoDetectImageFormat(false);
        image = reader.read();
    }
    // Catches both cases, a file that could not be opened and one that could not be read as a
    // bitmap. The caller gets a usable picture either way and learns of the failure only from the
    // list.
    if (image.isNull()) {
        failed.append(fileName);
        image = BmpKatUnbekannt();
    }
    return BitmapStream(image);
}

// Sorted without regard to case, each name once.
void InsertSortedOnce(QStringList &names, const QString &name)
{
    // The search and the test for equality must use the same comparison, and the list must already
    // be sorted by it. Names that compare equal count as one, and the spelling that came first
    // stays.
    const auto less = [](const QString &a, const QString &b) { return engine::compareGerman(a, b) < 0; };
    const auto at = std::lower_bound(names.begin(), names.end(), name, less);
    if (at == names.end() || engine::compareGerman(*at, name) != 0)
        names.insert(at, name);
}

// The names separated by commas. Wrapped, a line break follows a comma, and
// every line holds at most 45 characters, its closing comma included.
QString NameList(const QStringList &names, bool wrapped)
{
    constexpr qsizetype maxLine = 45;
    QString text;
    QString line;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString &name = names[i];
        // A name that may yet be followed by a break needs room for its comma.
        const qsizetype limit = i + 1 == names.size() ? maxLine : maxLine - 1;
        // A name is never split: one that is longer than the limit stands on a line of its own.
        // Example: after a line of 20 characters, a name of 22 makes 20 + 2 + 22 = 44 and still
        // fits with its comma; a name of 23 makes 45 and fits only if it is the last.
        if (line.isEmpty()) {
            line = name;
        } else if (!wrapped || line.size() + 2 + name.size() <= limit) {
            line += QStringLiteral(", ") + name;
        } else {
            text += line + QStringLiteral(",\r\n");
            line = name;
        }
    }
    // The last line is still held in `line` and gets no comma. An empty list gives an empty text.
    return text + line;
}

// Shows one warning for all failed files, or nothing if there were none. The creation goes on
// afterwards whatever the answer, as the built-in picture has already taken their place.
void ShowMsgNoPics(const QString &folder, const QStringList &failed, bool wrapped)
{
    if (failed.isEmpty())
        return;
    const bool one = failed.size() == 1;
    TWindowMessage message;
    message.Name = QStringLiteral("MsgNoPics");
    message.Type = TWindowMessage::Kind::Warning;
    message.Title = QStringLiteral("Problem beim Laden der Piktogramme");
    message.Info = QStringList { QStringLiteral("Folgende%s Standard-Piktogramm%s konnte%s nicht "),
        QStringLiteral("aus dem Verzeichnis "), QStringLiteral("\"%s\""), QStringLiteral("geladen werden:"),
        QString(), QStringLiteral("%s"), QString(),
        QStringLiteral("Es wurde ein Default-Piktogramm verwenden.") };
    // One entry for each %s in Info, in the same order: three word endings, the folder and the
    // names. One file gives "Folgendes Standard-Piktogramm konnte", several give "Folgende
    // Standard-Piktogramme konnten".
    message.Args = QStringList { one ? QStringLiteral("s") : QString(), one ? QString() : QStringLiteral("e"),
        one ? QString() : QStringLiteral("n"), folder, NameList(failed, wrapped) };
    windows->ShowMessage(message);
}

// --- default rows of the tables -------------------------------------------

void FillArtikel(TMyTable &table)
{
    AddRankedRows(table,
        { "a", "das", "der", "dem", "den", "des", "die", "dies ", "diese ", "dieser", "dieses", "ein", "im",
            "in", "la", "le", "the" });
}

// Writes one row for every ID from 0 to 31, so that free options have a row as well. Each entry of
// the list covers a range of IDs that share text, System value and picture.
void FillAufnOpts(TMyTable &table)
{
    struct Option
    {
        int first;
        int last;
        const char *text;
        int system;
        const char *bitmap;
    };
    // The ranges must follow each other without gap or overlap. The entry { 5, 9 } alone makes
    // five rows, and "KatLeer" is the picture of 26 of the 32 rows.
    static const Option options[] = {
        { 0, 0, "LongPlay", 3, "OptLongPlay" },
        { 1, 1, "Löschen", 3, "KatLeer" },
        { 2, 2, "S/W", 7, "OptSW" },
        { 3, 3, "teilw. S/W", 7, "OptTeilweiseSW" },
        { 4, 4, "Breitbild (16:9)", 7, "OptBreitbild" },
        { 5, 9, "<frei>", 4, "KatLeer" },
        { 10, 10, "Stereo", 11, "OptStereo" },
        { 11, 11, "Zweikanal", 11, "OptZweikanal" },
        { 12, 17, "<frei>", 8, "KatLeer" },
        { 18, 25, "<frei>", 16, "KatLeer" },
        { 26, 31, "<frei>", 0, "KatLeer" },
    };
    const QString folder = BitmapFolder();
    QStringList failed;
    for (const Option &option : options) {
        for (int id = option.first; id <= option.last; ++id) {
            // Failures are collected per row and then merged, because the same file is loaded
            // again for each row that uses it. A missing KatLeer.bmp would otherwise be listed 26
            // times.
            QStringList failedHere;
            const QByteArray picture = LoadDefaultPicture(folder, Text(option.bitmap), failedHere);
            for (const QString &name : failedHere)
                InsertSortedOnce(failed, name);
            table.append();
            Set(table, "ID", id);
            Set(table, "Text", Text(option.text));
            Set(table, "System", option.system);
            Set(table, "Symbol", picture);
            table.post();
        }
    }
    ShowMsgNoPics(folder, failed, true);
}

// Lengths are in hundredths of a millimetre: the page of 21000 by 29700 is A4, 210 by 297 mm.
void FillEinLayouts(TMyTable &table)
{
    struct Layout
    {
        const char *name;
        int hoehe, breiteA, breiteB, breiteC, minderungB, minderungC;
        int drehung, textDrehungA, textDrehungB, textDrehungC;
        int randOben, randLinks, reihen, spalten, reiAbst, spAbst;
        bool schnittmarken, knickmarken, knicklinien;
    };
    // Both inserts fit the page only with their height running across it. For the first, 1000 + 2
    // * 9400 = 19800 of 21000 across, and 1000 + 3 * (6200 + 1600 + 1400) = 28600 of 29700 down.
    static const Layout layouts[] = {
        { "Video8 / Hi8", 9400, 6200, 1600, 1400, 0, 0, 1, 2, 4, 4, 1000, 1000, 3, 2, 0, 0, true, true,
            false },
        { "VHS-C", 9300, 5800, 2300, 0, 300, 0, 1, 1, 4, 4, 2000, 1000, 3, 2, 500, 500, true, true, false },
    };
    for (const Layout &layout : layouts) {
        table.append();
        Set(table, "Name", Text(layout.name));
        Set(table, "SeitenFormat", 2);
        Set(table, "SeitenBreite", 21000);
        Set(table, "SeitenHoehe", 29700);
        Set(table, "Orientierung", 0);
        Set(table, "Hoehe", layout.hoehe);
        Set(table, "BreiteA", layout.breiteA);
        Set(table, "BreiteB", layout.breiteB);
        Set(table, "BreiteC", layout.breiteC);
        Set(table, "MinderungB", layout.minderungB);
        Set(table, "MinderungC", layout.minderungC);
        Set(table, "Drehung", layout.drehung);
        Set(table, "TextDrehungA", layout.textDrehungA);
        Set(table, "TextDrehungB", layout.textDrehungB);
        Set(table, "TextDrehungC", layout.textDrehungC);
        Set(table, "RandOben", layout.randOben);
        Set(table, "RandLinks", layout.randLinks);
        Set(table, "Reihen", layout.reihen);
        Set(table, "Spalten", layout.spalten);
        Set(table, "ReiAbst", layout.reiAbst);
        Set(table, "SpAbst", layout.spAbst);
        Set(table, "Schnittmarken", layout.schnittmarken);
        Set(table, "Knickmarken", layout.knickmarken);
        Set(table, "Knicklinien", layout.knicklinien);
        table.post();
    }
}

// Writes the label sheets. Each row describes two kinds of label, the spine in the R_ fields and
// the top in the O_ fields. Typ tells which of them the sheet has: 0 spine only, 1 top only, 2
// both.
void FillEtiLayouts(TMyTable &table)
{
    // One kind of label: height, width, top and left margin, columns, column
    // gap, rows, row gap.
    struct Labels
    {
        int hoehe, breite, randOben, randLinks, spalten, spAbst, reihen, reiAbst;
    };
    struct Layout
    {
        const char *name;
        int seitenFormat, seitenHoehe, typ;
        Labels spine;
        Labels top;
        int spineVGroup = 1;
        bool spineTurned = false;
    };
    // Fills the half that a sheet does not have: no size, but still one row and one column.
    static const Labels none { 0, 0, 0, 0, 1, 0, 1, 0 };
    // Lengths are in hundredths of a millimetre; A5 sheets keep the width of 21000 and have half
    // the A4 height, 14850. In the second entry spineVGroup 2 puts two spine labels into each of
    // three rows, which makes six. Both kinds then repeat at the same distance, 2 * 1900 + 5350 =
    // 9150 and 4600 + 4550 = 9150, so spine and top labels alternate down the page.
    static const Layout layouts[] = {
        { "Kombi DIN A4: Zorva's 6+6 Video-Etiketten", 2, 29700, 2, { 2000, 14730, 1400, 3150, 1, 0, 6, 0 },
            { 4660, 7870, 13900, 2400, 2, 300, 3, 0 } },
        { "Kombi DIN A4: Boeder 10 869 (6+6 Etiketten)", 2, 29700, 2,
            { 1900, 14700, 1100, 3080, 1, 0, 3, 5350 }, { 4600, 7780, 5300, 2650, 2, 0, 3, 4550 }, 2 },
        { "Oberseite-A4: HERMA 4828 / 5070 (12 Etiketten)", 2, 29700, 1, none,
            { 4646, 7674, 882, 2500, 2, 254, 6, 0 } },
        { "Oberseite-A5: HERMA 8612 (4 Etiketten)", 1, 14850, 1, none,
            { 4646, 7674, 2769, 2500, 2, 254, 2, 0 }, 1, true },
        { "Oberseite-A4: Zweckform 4742 (12 Etiketten)", 2, 29700, 1, none,
            { 4660, 7770, 780, 2400, 2, 250, 6, 0 } },
        { "Oberseite-A5: Zweckform 4707 (4 Etiketten)", 1, 14850, 1, none,
            { 4660, 7770, 2700, 2500, 2, 250, 2, 0 }, 1, true },
        { "Rücken-A4: HERMA 4827 / 5069 (13 Etiketten)", 2, 29700, 0,
            { 2000, 14732, 1850, 3134, 1, 0, 13, 0 }, none },
        { "Rücken-A5: HERMA 8613 (7 Etiketten)", 1, 14850, 0, { 1693, 14732, 1500, 3134, 1, 0, 7, 0 }, none },
        { "Rücken-A4: Zweckform 4746 (13 Etiketten)", 2, 29700, 0, { 2000, 14730, 1750, 3040, 1, 0, 13, 0 },
            none },
        { "Rücken-A5: Zweckform 4711 (7 Etiketten)", 1, 14850, 0, { 1690, 14730, 1330, 3060, 1, 0, 7, 0 },
            none },
    };
    // Both kinds of label have the same eight fields, told apart by the prefix: "R_" and "Hoehe"
    // give "R_Hoehe". A new field in Labels needs a line here and a field under both prefixes in
    // the schema.
    const auto setLabels = [&table](const char *prefix, const Labels &labels) {
        const auto set = [&](const char *field, int value) {
            table.setValue(table.FieldIndex(QLatin1String(prefix) + QLatin1String(field), true), value);
        };
        set("Hoehe", labels.hoehe);
        set("Breite", labels.breite);
        set("RandOben", labels.randOben);
        set("RandLinks", labels.randLinks);
        set("Spalten", labels.spalten);
        set("SpAbst", labels.spAbst);
        set("Reihen", labels.reihen);
        set("ReiAbst", labels.reiAbst);
    };
    for (const Layout &layout : layouts) {
        table.append();
        Set(table, "Name", Text(layout.name));
        Set(table, "SeitenFormat", layout.seitenFormat);
        Set(table, "SeitenBreite", 21000);
        Set(table, "SeitenHoehe", layout.seitenHoehe);
        Set(table, "Orientierung", 0);
        Set(table, "Typ", layout.typ);
        setLabels("R_", layout.spine);
        Set(table, "R_HGruppe", 1);
        Set(table, "R_VGruppe", layout.spineVGroup);
        Set(table, "R_Gedreht", layout.spineTurned);
        setLabels("O_", layout.top);
        Set(table, "O_HGruppe", 1);
        Set(table, "O_VGruppe", 1);
        Set(table, "O_Gedreht", false);
        table.post();
    }
}

void FillGenArten(TMyTable &table)
{
    AddRankedRows(table, { "Original", "Master", "Kopie", "Dub", "Dub-Master" });
}

// Writes the programme categories with fixed numbers, 0 to 14; LfdNr is set here and not left to
// the table. Rang gives a different order from LfdNr: "Familie" is number 8 but has Rang 2.
void FillKategorien(TMyTable &table)
{
    struct Link
    {
        const char *field;
        int value;
    };
    struct Category
    {
        int lfdNr, rang, basis, system, picNr;
        const char *name, *kurz, *lbTitel, *lbKlasse;
        // Holds only the link fields that get a value; the others stay unset. The values follow
        // the row order of FillPersInfos and FillPersFkts: "Spielfilm" has PersGrp3 2 and PersFkt3
        // 3, "Musiker" and "Musik". The lists live as long as the static table because Category is
        // a plain aggregate; with a constructor their arrays would be gone after initialisation.
        std::initializer_list<Link> links;
    };
    // Category 0 stands for free LongPlay areas and carries the database
    // version 2.00 in StwGrp1 and StwGrp2; without a password bit in System
    // and with an empty LbKlasse the new database has no password.
    static const Category categories[] = {
        { 0, -1, 0, 7, 2, "Freier LP-Bereich", nullptr, nullptr, nullptr,
            { { "StwGrp1", 2 }, { "StwGrp2", 0 } } },
        { 1, 1, 1, 11, 3, "Spielfilm", "Film", "Filmtitel", "Klassifizierung",
            { { "StwGrp1", 1 }, { "PersGrp1", 1 }, { "PersFkt1", 1 }, { "PersGrp2", 1 }, { "PersFkt2", 2 },
                { "PersGrp3", 2 }, { "PersFkt3", 3 } } },
        { 2, 13, 2, 10, 4, "Serie", "Serie", "Folgentitel", "Serientitel", {} },
        { 3, 5, 3, 11, 5, "Reportage", "Rep.", "Thema", "Themenbereich",
            { { "PersGrp1", 3 }, { "PersFkt1", 4 } } },
        { 4, 6, 4, 11, 6, "Sport", "Sport", "Thema", "Sportart",
            { { "StwGrp1", 2 }, { "PersGrp1", 3 }, { "PersFkt1", 4 } } },
        { 5, 14, 5, 10, 7, "Unterhaltung", "Unterh.", "Titel", "Art", {} },
        { 6, 4, 6, 11, 8, "Kinder", "Kinder", "Titel", "Art", {} },
        { 7, 12, 7, 11, 9, "Sonstiges", "Sonst.", "Titel", "Klassifizierung", {} },
        { 8, 2, 8, 11, 10, "Familie", "Familie", "Titel", "Art", {} },
        { 9, 3, 9, 11, 11, "Reise", "Reise", "Titel", "Art", { { "StwGrp1", 3 } } },
        { 10, 7, 10, 11, 12, "Dokumentation", "Doku.", "Thema", "Themenbereich",
            { { "PersGrp1", 4 }, { "PersFkt1", 5 }, { "PersGrp2", 5 }, { "PersFkt2", 6 } } },
        { 11, 9, 11, 11, 13, "Auftragsfilm", "Auftr.", "Titel", "Art",
            { { "PersGrp1", 4 }, { "PersFkt1", 5 }, { "PersGrp2", 5 }, { "PersFkt2", 6 }, { "PersGrp3", 6 },
                { "PersFkt3", 7 } } },
        { 12, 10, 12, 11, 14, "Industriefilm", "Indust.", "Titel", "Themenbereich", {} },
        { 13, 11, 13, 11, 15, "Trickfilm", "Trick", "Titel", "Art",
            { { "PersGrp1", 1 }, { "PersFkt1", 1 }, { "PersGrp2", 6 }, { "PersFkt2", 7 }, { "PersGrp3", 6 },
                { "PersFkt3", 8 } } },
        { 14, 8, 14, 11, 16, "Schule", "Schule", "Titel", "Fach / Thema", {} },
    };
    for (const Category &category : categories) {
        table.append();
        Set(table, "LfdNr", category.lfdNr);
        Set(table, "Rang", category.rang);
        Set(table, "Basis", category.basis);
        Set(table, "System", category.system);
        Set(table, "PicNr", category.picNr);
        Set(table, "Name", Text(category.name));
        // A null text leaves the field unset, which is not the same as writing an empty string.
        if (category.kurz)
            Set(table, "Kurz", Text(category.kurz));
        if (category.lbTitel)
            Set(table, "LbTitel", Text(category.lbTitel));
        if (category.lbKlasse)
            Set(table, "LbKlasse", Text(category.lbKlasse));
        for (const Link &link : category.links)
            Set(table, link.field, link.value);
        table.post();
    }
}

// The lists of groups 2 and 3 share one table; AddGroupRows numbers each from 1, and the group ID
// keeps them apart.
void FillMedSysteme(TMyTable &table)
{
    AddGroupRows(table, 2, { QStringLiteral("PAL"), QStringLiteral("NTSC"), QStringLiteral("Secam") });
    AddGroupRows(table, 3,
        { QStringLiteral("DVD-R"), QStringLiteral("DVR-RW"), QStringLiteral("DVD+R"),
            QStringLiteral("DVD+RW"), QStringLiteral("DVD-RAM"), QStringLiteral("CD"), QStringLiteral("CD-R"),
            QStringLiteral("CD-RW") });
}

void FillMedLaengen(TMyTable &table)
{
    AddGroupRows(table, 2,
        { QStringLiteral("30"), QStringLiteral("45"), QStringLiteral("60"), QStringLiteral("90"),
            QStringLiteral("120"), QStringLiteral("180"), QStringLiteral("195"), QStringLiteral("240"),
            QStringLiteral("270"), QStringLiteral("300") });
}

// Writes the default layout of the info fields: four rows, with fields starting at 0, 312 and 472.
void FillMVInfoDesign(TMyTable &table)
{
    struct InfoField
    {
        int fieldId, row, left, dynMove;
        bool labelShow;
        int labelAlignment, labelWidth;
        bool infoBold, infoItalic;
        int infoAlignment, infoWidth, infoDynWidth;
    };
    // Widths must stay clear of the next field in the row. The title, 468 wide, ends before 472
    // and crosses 312, so row 0 has no field there. In row 1 the dynamic values join up as well: 0
    // + 50 = 50, 50 + 25 = 75, 75 + 25 = 100. A change to InfoDynWidth there therefore affects
    // DynMove of the fields to its right.
    static const InfoField fields[] = {
        { 107, 0, 0, 0, false, 0, 0, true, false, 0, 468, 50 }, // title
        { 109, 1, 0, 0, false, 0, 0, false, true, 0, 308, 50 }, // class
        { 108, 2, 0, 0, false, 0, 0, false, false, 0, 150, 0 }, // category
        { 106, 3, 0, 0, true, 0, 42, false, false, 0, 150, 50 }, // date
        { 102, 1, 312, 50, true, 1, 75, false, false, 0, 70, 25 }, // time index
        { 103, 2, 312, 50, true, 1, 75, false, false, 0, 70, 25 }, // length
        { 110, 3, 312, 50, true, 1, 75, false, false, 0, 70, 25 }, // recording device
        { 112, 0, 472, 75, true, 1, 75, false, false, 0, 70, 25 }, // picture info
        { 113, 1, 472, 75, true, 1, 75, false, false, 0, 70, 25 }, // picture quality
        { 111, 2, 472, 75, true, 1, 75, false, false, 0, 70, 25 }, // sound info
        { 114, 3, 472, 75, true, 1, 75, false, false, 0, 70, 25 }, // sound quality
    };
    // clBtnFace: the system colour 15, flagged by the high byte 0xFF.
    constexpr qint32 clBtnFace = static_cast<qint32>(0xFF00000Fu);
    for (const InfoField &field : fields) {
        table.append();
        Set(table, "MedienArt", 0);
        Set(table, "FieldID", field.fieldId);
        Set(table, "Row", field.row);
        Set(table, "Left", field.left);
        Set(table, "DynMove", field.dynMove);
        Set(table, "LabelShow", field.labelShow);
        Set(table, "LabelColor", 0);
        Set(table, "LabelBold", false);
        Set(table, "LabelItalic", false);
        Set(table, "LabelAlignment", field.labelAlignment);
        Set(table, "LabelWidth", field.labelWidth);
        Set(table, "InfoColor", 0);
        Set(table, "InfoBold", field.infoBold);
        Set(table, "InfoItalic", field.infoItalic);
        Set(table, "InfoAlignment", field.infoAlignment);
        Set(table, "InfoWidth", field.infoWidth);
        Set(table, "InfoDynWidth", field.infoDynWidth);
        // Stored as a signed number, so the field holds -16777201.
        Set(table, "InfoBackground", clBtnFace);
        table.post();
    }
}

// Rang counts from 1 here, and each row also has a Data value, so AddRankedRows does not serve.
void FillPersFkts(TMyTable &table)
{
    struct Function
    {
        int rang;
        const char *name;
        int picture; // position in the pictogram list, from 0
    };
    static const Function functions[] = {
        { 1, "Regie", 16 },
        { 2, "Darsteller", 17 },
        { 3, "Musik", 18 },
        { 4, "Moderation", 19 },
        { 5, "Sprecher", 22 },
        { 6, "Kamera", 21 },
        { 7, "Technik", 23 },
        { 8, "Tricks", 24 },
    };
    for (const Function &function : functions) {
        table.append();
        Set(table, "Rang", function.rang);
        Set(table, "Name", Text(function.name));
        Set(table, "Data", function.picture);
        table.post();
    }
}

// Adds the built-in person categories and makes the two tables of each one straight away. Those
// tables fall under the same transaction as the rows, so a failure takes back both.
void FillPersInfos(TMyTable &table)
{
    static const char *const categories[]
        = { "Regie/Darsteller", "Musiker", "Moderation", "Sprecher", "Kameraleute", "Techniker", "Reporter" };
    const int lfdNr = table.FieldIndex(QStringLiteral("LfdNr"), true);
    for (const char *name : categories) {
        table.append();
        Set(table, "Bez", Text(name));
        Set(table, "System", true);
        // The row must be posted before its number is read, since LfdNr is not set here but comes
        // from the table.
        table.post();
        // The pool and link tables are named by the number the row got.
        CreatePersonGroupTables(static_cast<int>(table.asInteger(lfdNr)));
    }
}

void FillPiktogramme(TMyTable &table)
{
    // The order is fixed, as other tables refer to pictures by position. FillPersFkts counts from
    // 0 (16 is "PersRegie"), while PicNr in FillKategorien counts from 1 (3 is "KatSpielfilm"). A
    // name put in anywhere but at the end shifts every reference behind it.
    static const char *const pictograms[] = { "KatUnbekannt", "KatLücke", "KatSpielfilm", "KatSerie",
        "KatReportage", "KatSport", "KatUnterhaltung", "KatKinder", "KatSonstiges", "KatFamilie", "KatReise",
        "KatDokumentation", "KatAuftragsfilm", "KatIndustrie", "KatTrickfilm", "KatSchule", "PersRegie",
        "PersDarsteller", "PersMusik", "PersModeration", "PersBuch", "PersKamera", "PersSprecher",
        "PersTechnik", "PersTricks" };
    const QString folder = BitmapFolder();
    QStringList failed; // in the order of failure
    for (const char *name : pictograms) {
        const QByteArray picture = LoadDefaultPicture(folder, Text(name), failed);
        table.append();
        Set(table, "Bitmap", picture);
        table.post();
    }
    // Each file is loaded once here, so the list needs no merging, and it is shown in a single
    // line without breaks.
    ShowMsgNoPics(folder, failed, false);
}

void FillSprachen(TMyTable &table)
{
    AddRankedRows(table, { "Originalsprache", "Deutsch" });
}

// The one default entry stands for "no location assigned". It is written field by field because
// Data has to be set too.
void FillStandorte(TMyTable &table)
{
    table.append();
    Set(table, "Rang", 0);
    Set(table, "Name", QStringLiteral("<keine Zuordnung>"));
    Set(table, "Data", 0);
    table.post();
}

void FillVideonormen(TMyTable &table)
{
    AddRankedRows(
        table, { "VHS", "VHS-C", "S-VHS", "S-VHS-C", "8mm", "Hi8", "MiniDV", "DVPro", "BetacamSP" });
}

using Filler = void (*)(TMyTable &);

// The default rows by table; the tables not listed start empty.
const std::map<QString, Filler> &Fillers()
{
    // Looked up by the exact spelling of the definition's name, unlike the set of made tables,
    // which ignores case. A key that differs in case is not found, and its table would start empty
    // without any error.
    static const std::map<QString, Filler> fillers {
        { TableNames::Artikel, FillArtikel },
        { TableNames::AufnOpts, FillAufnOpts },
        { TableNames::EinLayouts, FillEinLayouts },
        { TableNames::EtiLayouts, FillEtiLayouts },
        { TableNames::GenArten, FillGenArten },
        { TableNames::Kategorien, FillKategorien },
        { TableNames::MedSysteme, FillMedSysteme },
        { TableNames::MedLaengen, FillMedLaengen },
        { TableNames::MVInfoDesign, FillMVInfoDesign },
        { TableNames::Pers_Fkts, FillPersFkts },
        { TableNames::Pers_Infos, FillPersInfos },
        { TableNames::Piktogramme, FillPiktogramme },
        { TableNames::Sprachen, FillSprachen },
        { TableNames::Standorte, FillStandorte },
        { TableNames::Videonormen, FillVideonormen },
    };
    return fillers;
}

// Needs `current` to be set. It depends on the order of CatalogueTables: the built-in person
// tables come after "TVX2-Pers_Infos", so its filler has already made them when their turn comes,
// and they are skipped instead of being created twice.
void CreateAllTables()
{
    for (const engine::TableDef &definition : CatalogueTables()) {
        // The person tables come with the rows of their categories.
        if (current->made.contains(definition.name.toLower()))
            continue;
        std::unique_ptr<TMyTable> table = CreateFromDefinition(definition);
        if (const auto filler = Fillers().find(definition.name); filler != Fillers().end()) {
            table->open();
            filler->second(*table);
            table->close();
        }
        // Skipped person tables do not get here, so the bar moves once for each fixed table.
        ProgressLine->Step();
    }
}

} // namespace

// Joins the Info lines, each with a line feed after it, and puts the arguments in for the %s marks
// from left to right. "%%" gives one percent sign, and a percent sign before any other character
// stays as it is.
QString TWindowMessage::Text() const
{
    QString pattern;
    for (const QString &line : Info)
        pattern += line + QLatin1Char('\n');
    QString text;
    qsizetype arg = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == QLatin1Char('%') && i + 1 < pattern.size()) {
            const QChar kind = pattern[i + 1];
            if (kind == QLatin1Char('%')) {
                text += QLatin1Char('%');
                ++i;
                continue;
            }
            if (kind == QLatin1Char('s')) {
                // A mark without an argument becomes empty text, and surplus arguments are
                // ignored. The argument goes straight to the result and is not scanned again, so a
                // folder name that contains "%s" comes out unchanged.
                text += arg < Args.size() ? Args[arg] : QString();
                ++arg;
                ++i;
                continue;
            }
        }
        text += pattern[i];
    }
    return text;
}

// Only the pointer is kept. The caller still owns the object and must keep it alive until another
// one, or nullptr, is set.
void SetCreateDatabaseWindows(TCreateDatabaseWindows *newWindows)
{
    windows = newWindows ? newWindows : &silentWindows;
}

TCreateDatabaseWindows &CreateDatabaseWindows()
{
    return *windows;
}

// An empty name takes the setting back, and BitmapFolder searches again.
void SetBitmapFolder(const QString &folder)
{
    bitmapFolderSetting() = folder.isEmpty() ? QString() : WithTrailingSlash(folder);
}

// A folder that has been set wins without a check that it exists. Otherwise the folder beside the
// program comes before the installed one.
QString BitmapFolder()
{
    if (!bitmapFolderSetting().isEmpty())
        return bitmapFolderSetting();
    const QString programFolder = QCoreApplication::applicationDirPath();
    const QString beside = programFolder + QStringLiteral("/Bitmaps/");
    if (QFileInfo(beside).isDir())
        return beside;
    // An installed program keeps its pictures in its data folder.
    const QString installed
        = QDir::cleanPath(programFolder + QStringLiteral("/../share/tramvex/Bitmaps")) + QLatin1Char('/');
    if (QFileInfo(installed).isDir())
        return installed;
    // Neither folder exists. The name is returned all the same: each picture then fails to load,
    // and the warning tells the user where the files were looked for.
    return beside;
}

QImage BmpKatUnbekannt()
{
    // Drawn on the first call and kept. It is painted in RGB32 because QPainter cannot paint on an
    // indexed image, and is then reduced to the standard colours.
    static const QImage picture = [] {
        const QColor black(0x00, 0x00, 0x00), red(0xFF, 0x00, 0x00), white(0xFF, 0xFF, 0xFF);
        QImage image(20, 20, QImage::Format_RGB32);
        image.fill(QColor(0xFF, 0x00, 0xFF));
        QPainter p(&image);
        // A red question mark on a white card.
        p.fillRect(2, 1, 16, 18, white);
        p.setPen(black);
        // An outline drawn with a pen one pixel wide covers one pixel more than the size given, so
        // 15 by 17 lies exactly on the edge of the 16 by 18 card.
        p.drawRect(2, 1, 15, 17);
        p.fillRect(7, 4, 6, 2, red);
        p.fillRect(12, 5, 2, 4, red);
        p.fillRect(6, 5, 2, 2, red);
        p.fillRect(10, 8, 3, 2, red);
        p.fillRect(9, 9, 2, 3, red);
        p.fillRect(9, 14, 2, 2, red);
        p.end();
        return image.convertToFormat(QImage::Format_Indexed8, StandardColours(), Qt::ThresholdDither);
    }();
    return picture;
}

// The returned table is closed and set to exclusive use; the caller opens it before adding rows.
std::unique_ptr<TMyTable> CreateLookupTable(
    const QString &tableName, int nameSize, bool withGroupId, bool withData)
{
    return CreateFromDefinition(LookupTableDef(tableName, nameSize, withGroupId, withData));
}

std::unique_ptr<TMyTable> CreateGroupInfoTable(const QString &tableName)
{
    return CreateFromDefinition(GroupInfoTableDef(tableName));
}

// The returned handles are dropped, as both tables start empty. FillPersInfos calls this during a
// creation; at other times the tables go into the database in TablesFolder().
void CreatePersonGroupTables(int category)
{
    CreateFromDefinition(PersPoolTableDef(category));
    CreateFromDefinition(PersLinkTableDef(category));
}

// No filler calls this, so a new database starts without keyword tables.
void CreateKeywordGroupTables(int category)
{
    CreateFromDefinition(StwPoolTableDef(category));
    CreateFromDefinition(StwLinkTableDef(category));
}

// Adds the entries of one group to an open table whose LfdNr is a plain number. In group 2,
// "NTSC", the second name, gets LfdNr 2 and Rang 1. Numbering starts at 1 on every call, so a
// group must be given in one go: a second call would repeat the pair of ID and LfdNr that forms
// the primary index.
void AddGroupRows(TMyTable &table, int group, const QStringList &names)
{
    const int id = table.FieldIndex(QStringLiteral("ID"), true);
    const int lfdNr = table.FieldIndex(QStringLiteral("LfdNr"), true);
    const int rang = table.FieldIndex(QStringLiteral("Rang"), true);
    const int name = table.FieldIndex(QStringLiteral("Name"), true);
    for (qsizetype i = 0; i < names.size(); ++i) {
        table.append();
        table.setValue(id, group);
        table.setValue(lfdNr, static_cast<int>(i + 1));
        table.setValue(rang, static_cast<int>(i));
        table.setValue(name, names[i]);
        table.post();
    }
}

// Makes all tables or none. A failure is passed on to the caller after the cleanup, and the
// password, progress bar and status window are put back on both ways out.
void CreateDatabaseTables(const QString &tablesFolder)
{
    const QString catalogueFile = engine::Database::catalogueFile(tablesFolder);
    const QString lockFile = QDir(tablesFolder).filePath(QString::fromLatin1(engine::Database::lockFileName));
    // Both files are looked for before the database is opened, because opening in Create mode may
    // make them; afterwards there would be no telling whether they were there before.
    const bool catalogueExisted = QFileInfo::exists(catalogueFile);
    const bool lockExisted = QFileInfo::exists(lockFile);

    windows->ShowStatus(QStringLiteral("Datenbank-Tabellen werden erzeugt ..."));
    windows->ProcessMessages();
    ProgressLine->Start(40);
    engine::Session &session = engine::Session::instance();
    session.addPassword(CatalogueTablePassword());

    Creation creation;
    creation.folder = tablesFolder;
    // Watches the database without keeping it open, so that the error path can see whether anyone
    // still holds it. It stays empty if open() itself fails, which counts as expired, and the
    // cleanup runs then too.
    std::weak_ptr<engine::Database> made;
    try {
        creation.database = engine::Database::open(tablesFolder, engine::Database::Mode::Create);
        made = creation.database;
        current = &creation;
        {
            // The inner block ends the transaction before the database object is released. If a
            // table or filler throws, commit() is not reached.
            engine::Transaction transaction(*creation.database);
            CreateAllTables();
            transaction.commit();
        }
        current = nullptr;
        creation.database.reset();
    } catch (...) {
        // Cleared first, as `creation` is about to go out of scope and a later CreateLookupTable
        // must not use it.
        current = nullptr;
        creation.database.reset();
        // The transaction took every table back; a catalogue file that only
        // this creation made goes too, so the folder is as it was.
        if (made.expired()) {
            // Files that were there before the call are left alone. If the database is still held
            // elsewhere, neither file is touched.
            if (!catalogueExisted)
                QFile::remove(catalogueFile);
            if (!lockExisted)
                QFile::remove(lockFile);
        }
        session.removeAllPasswords();
        ProgressLine->Finish();
        windows->HideStatus();
        throw;
    }
    session.removeAllPasswords();
    ProgressLine->Finish();
    windows->HideStatus();
}
