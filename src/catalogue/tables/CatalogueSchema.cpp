/*
 * Defines the structure of the catalogue's tables and finds a definition by table name, whatever
 * the case of its letters. Small helpers make fields, indexes and tables, and MakeCatalogueTables
 * puts them together into the fixed list that CatalogueTables builds once. FindCatalogueTable
 * looks there first; for other names it derives a numbered category table from the name itself and
 * keeps it. CatalogueTable and CatalogueFieldSize rest on that search. The order of fields matters
 * throughout, because the primary index is taken from the leading ones.
 */
#include "CatalogueSchema.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <map>
#include <memory>
#include <stdexcept>

using engine::FieldDef;
using engine::FieldType;
using engine::IndexDef;
using engine::TableDef;

namespace {

// Alpha fields alone carry a size, which CatalogueFieldSize reads back; the other helpers go
// through Field and leave it 0.
FieldDef Alpha(const char *name, int size)
{
    return { QString::fromLatin1(name), FieldType::Alpha, size };
}

FieldDef Field(const char *name, FieldType type)
{
    return { QString::fromLatin1(name), type, 0 };
}

FieldDef Short(const char *name)
{
    return Field(name, FieldType::Short);
}
FieldDef Long(const char *name)
{
    return Field(name, FieldType::Long);
}
// The engine counts the values of such a field itself. Tables whose key number comes from
// elsewhere use Long instead.
FieldDef Auto(const char *name)
{
    return Field(name, FieldType::Auto);
}
FieldDef Number(const char *name)
{
    return Field(name, FieldType::Number);
}
FieldDef Logical(const char *name)
{
    return Field(name, FieldType::Logical);
}
FieldDef Timestamp(const char *name)
{
    return Field(name, FieldType::Timestamp);
}
FieldDef Memo(const char *name)
{
    return Field(name, FieldType::Memo);
}
FieldDef FormattedMemo(const char *name)
{
    return Field(name, FieldType::FormattedMemo);
}
FieldDef Binary(const char *name)
{
    return Field(name, FieldType::Binary);
}
FieldDef Graphic(const char *name)
{
    return Field(name, FieldType::Graphic);
}

// The field names come as one text parted by semicolons, in index order: "AufnNr;TimeCode" sorts
// by AufnNr and, within it, by TimeCode. They are not compared with the table's fields, so they
// must be spelt exactly as there.
IndexDef Secondary(const char *name, const char *fields, bool caseInsensitive)
{
    IndexDef index;
    index.name = QString::fromLatin1(name);
    index.fields = QString::fromLatin1(fields).split(QLatin1Char(';'));
    index.caseInsensitive = caseInsensitive;
    return index;
}

// The primary index is unnamed, unique and made of the leading fields.
TableDef Table(
    const QString &name, QList<FieldDef> fields, int primaryFieldCount, QList<IndexDef> secondary = {})
{
    TableDef table;
    table.name = name;
    table.fields = std::move(fields);
    IndexDef primary;
    primary.unique = true;
    primary.primary = true;
    // The names are read from table.fields because the parameter has been moved from.
    // primaryFieldCount must not exceed the number of fields; it is not checked here.
    for (int i = 0; i < primaryFieldCount; ++i)
        primary.fields.append(table.fields[i].name);
    // The primary index goes in first, so it is at position 0 in every table made here.
    table.indexes.append(primary);
    table.indexes.append(secondary);
    return table;
}

TableDef Lookup(QLatin1StringView name, int nameSize, bool withGroupId, bool withData)
{
    return LookupTableDef(QString(name), nameSize, withGroupId, withData);
}

QString CategoryTableName(const QString &prefix, const char *kind, int category)
{
    // Four digits are the least width, not a limit: prefix "TVX2", kind "Stw_P" and category 12
    // give "TVX2-Stw_P0012", while category 12345 keeps its five digits.
    return QStringLiteral("%1-%2%3").arg(prefix, QLatin1String(kind)).arg(category, 4, 10, QLatin1Char('0'));
}

// Runs while the static list in CatalogueTables is being initialised. Neither this function nor
// its helpers may therefore call CatalogueTables or FindCatalogueTable, which would enter the
// unfinished initialisation again.
QList<TableDef> MakeCatalogueTables()
{
    QList<TableDef> tables;
    tables << Lookup(TableNames::Artikel, 11, false, false);
    tables << Table(QString(TableNames::Aufnahmen),
        { Auto("LfdNr"), Long("MediumNr"), Long("Index"), Short("TimeFormat"), Number("TimeCode"),
            Number("Laenge"), Long("VonDatum"), Long("BisDatum"), Alpha("Titel", 90), Short("Kategorie"),
            Short("Klasse"), Short("AufnGeraet"), Long("AufnOpts"), Short("TonInfo"), Short("BildInfo"),
            Short("BildQualitaet"), Short("TonQualitaet"), Short("TonKanalA"), Short("TonKanalB"),
            Short("Generation"), Alpha("ExtraTextA", 80), Alpha("ExtraTextB", 80), Alpha("ExtraTextC", 80),
            Alpha("ExtraTextD", 80), FormattedMemo("TechInfos"), FormattedMemo("Inhalt"),
            FormattedMemo("Kommentar") },
        1);
    // The key is AufnNr itself and no counter, so there is at most one row for each AufnNr.
    tables << Table(
        QString(TableNames::AufnDateien), { Long("AufnNr"), Alpha("Dateiname", 255), Long("Groesse") }, 1);
    tables << Lookup(TableNames::AufnGeraete, 20, false, false);
    tables << Table(QString(TableNames::AufnOpts),
        { Short("ID"), Alpha("Text", 20), Short("System"), Graphic("Symbol") }, 1);
    tables << Table(QString(TableNames::Bilder),
        { Auto("LfdNr"), Long("AufnNr"), Long("Szene"), Number("TimeCode"), Short("GrafikFormat") }, 1);
    tables << Lookup(TableNames::BildInfos, 20, false, false);
    tables << Table(QString(TableNames::EinLayouts),
        { Auto("LfdNr"), Alpha("Name", 60), Short("SeitenFormat"), Long("SeitenBreite"), Long("SeitenHoehe"),
            Short("Orientierung"), Long("Hoehe"), Long("BreiteA"), Long("BreiteB"), Long("BreiteC"),
            Long("MinderungB"), Long("MinderungC"), Short("Drehung"), Short("TextDrehungA"),
            Short("TextDrehungB"), Short("TextDrehungC"), Long("RandOben"), Long("RandLinks"),
            Short("Reihen"), Short("Spalten"), Long("ReiAbst"), Long("SpAbst"), Logical("Schnittmarken"),
            Logical("Knickmarken"), Logical("Knicklinien"), Binary("Optionen") },
        1);
    // Both fields form the key: a LayoutNr may stand with many KassNr and the other way round, but
    // each pair occurs once. Etiketten works the same way.
    tables << Table(QString(TableNames::Einleger), { Long("LayoutNr"), Long("KassNr") }, 2);
    tables << Table(QString(TableNames::Etiketten), { Long("LayoutNr"), Long("KassNr") }, 2);
    tables << Table(QString(TableNames::EtiLayouts),
        { Auto("LfdNr"), Alpha("Name", 60), Short("SeitenFormat"), Long("SeitenBreite"), Long("SeitenHoehe"),
            Short("Orientierung"), Short("Typ"),
            // spine labels
            Long("R_Hoehe"), Long("R_Breite"), Long("R_RandOben"), Long("R_RandLinks"), Short("R_Spalten"),
            Long("R_SpAbst"), Short("R_Reihen"), Long("R_ReiAbst"), Short("R_HGruppe"), Short("R_VGruppe"),
            Logical("R_Gedreht"),
            // top labels
            Long("O_Hoehe"), Long("O_Breite"), Long("O_RandOben"), Long("O_RandLinks"), Short("O_Spalten"),
            Long("O_SpAbst"), Short("O_Reihen"), Long("O_ReiAbst"), Short("O_HGruppe"), Short("O_VGruppe"),
            Logical("O_Gedreht"), Binary("Optionen") },
        1);
    // ExtMedien, IntMedien and Kassetten share one pattern: MediumNr is the key and a plain Long,
    // so each of them takes at most one row per MediumNr, and whoever adds the row supplies the
    // number.
    tables << Table(QString(TableNames::ExtMedien),
        { Long("MediumNr"), Alpha("Bezeichnung", 255), Long("System"), Long("Hersteller"), Long("Typ"),
            Alpha("LastDrive", 4096), Memo("SubDirPath"), Long("Kapazitaet"), Long("Verfuegbar") },
        1);
    tables << Lookup(TableNames::GenArten, 37, false, false);
    tables << Table(QString(TableNames::IntMedien), { Long("MediumNr"), Alpha("Verzeichnis", 240) }, 1);
    tables << Table(QString(TableNames::Kassetten),
        { Long("MediumNr"), Long("Laenge"), Long("System"), Long("Hersteller"), Long("Typ"),
            Long("Videonorm"), Long("TonSpur1"), Long("TonSpur2"), Long("TonSpur3"), Long("TonSpur4"),
            Number("LPFaktor"), Long("EtikettNr"), Long("EinlegerNr") },
        1);
    // LfdNr is given by the program, not by the engine: category 0 is a row
    // of its own that carries the database version and password.
    tables << Table(QString(TableNames::Kategorien),
        { Long("LfdNr"), Short("Rang"), Long("Basis"), Long("System"), Short("PicNr"), Alpha("Name", 20),
            Alpha("Kurz", 7), Alpha("LbTitel", 20), Alpha("LbKlasse", 20), Alpha("LbExtraC", 20),
            Alpha("LbExtraD", 20), Short("StwGrp1"), Short("StwGrp2"), Short("StwGrp3"), Short("StwGrp4"),
            Short("PersGrp1"), Short("PersGrp2"), Short("PersGrp3"), Short("PersGrp4"), Short("PersGrp5"),
            Short("PersGrp6"), Short("PersFkt1"), Short("PersFkt2"), Short("PersFkt3"), Short("PersFkt4"),
            Short("PersFkt5"), Short("PersFkt6") },
        1);
    tables << Lookup(TableNames::Klassen, 80, false, false);
    tables << Table(QString(TableNames::Medien),
        { Auto("LfdNr"), Short("MedienArt"), Alpha("Praefix", 3), Short("Nummer"), Alpha("Titel", 50),
            Logical("Geschuetzt"), Long("Projekt"), Long("Art"), Long("Standort"), Short("SymbolQu"),
            Long("SymbolNr"), Logical("KlassenTitel"), Logical("ErsterTitel"), Memo("Infos"),
            Long("AnwInfoA"), Long("AnwInfoB"), Long("AnwInfoC"), Long("AnwInfoD"), Long("AnwInfoE"),
            Long("AnwInfoF") },
        1);
    // The lookups with a group number have ID and LfdNr together as their key, so the same LfdNr
    // may occur once in each group. LfdNr is then a plain Short that the engine does not count.
    tables << Lookup(TableNames::MedAnwInfos, 22, true, true);
    tables << Lookup(TableNames::MedSysteme, 20, true, false);
    tables << Lookup(TableNames::MedHersteller, 20, true, false);
    tables << Lookup(TableNames::MedLaengen, 8, true, true);
    tables << Lookup(TableNames::MedTypen, 20, true, false);
    // The key LfdNr says nothing about the recording; IdxAufnTime reaches the rows of one AufnNr
    // in the order of their TimeCode. Szenen has the same index for the same need.
    tables << Table(QString(TableNames::Musik),
        { Auto("LfdNr"), Long("AufnNr"), Number("TimeCode"), Number("Laenge"), Alpha("Titel", 60),
            Alpha("Interpret", 60), Alpha("Quelle", 60), Logical("Gema") },
        1, { Secondary("IdxAufnTime", "AufnNr;TimeCode", true) });
    // With two key fields there is one row for each pair of MedienArt and FieldID.
    tables << Table(QString(TableNames::MVInfoDesign),
        { Short("MedienArt"), Short("FieldID"), Short("Row"), Short("Left"), Short("DynMove"),
            Logical("LabelShow"), Long("LabelColor"), Logical("LabelBold"), Logical("LabelItalic"),
            Short("LabelAlignment"), Short("LabelWidth"), Long("InfoColor"), Logical("InfoBold"),
            Logical("InfoItalic"), Short("InfoAlignment"), Short("InfoWidth"), Short("InfoDynWidth"),
            Long("InfoBackground") },
        2);
    tables << Lookup(TableNames::Pers_Fkts, 20, false, true);
    tables << GroupInfoTableDef(QString(TableNames::Pers_Infos));
    // Categories count from 1, so the upper bound is included. Person tables of higher categories
    // and the Stw tables are not in this list; FindCatalogueTable makes them when they are asked
    // for.
    for (int category = 1; category <= BuiltInPersCategoryCount; ++category)
        tables << PersPoolTableDef(category) << PersLinkTableDef(category);
    tables << Table(QString(TableNames::Piktogramme), { Auto("LfdNr"), Graphic("Bitmap") }, 1);
    tables << Table(QString(TableNames::Projekte),
        { Auto("LfdNr"), Short("Rang"), Alpha("Bezeichnung", 30), Alpha("Kuerzel", 3), Long("Beginn"),
            Long("Ende"), Memo("Kommentar") },
        1);
    tables << Lookup(TableNames::QualitaetBild, 20, false, false);
    tables << Lookup(TableNames::QualitaetTon, 20, false, false);
    tables << Lookup(TableNames::Sprachen, 37, false, false);
    tables << Lookup(TableNames::Standorte, 37, false, true);
    tables << GroupInfoTableDef(QString(TableNames::Stw_Infos));
    tables << Table(QString(TableNames::Szenen),
        { Auto("LfdNr"), Long("AufnNr"), Number("TimeCode"), Number("Laenge"), Alpha("Beschreibung", 60) }, 1,
        { Secondary("IdxAufnTime", "AufnNr;TimeCode", true) });
    tables << Lookup(TableNames::TonInfos, 20, false, false);
    tables << Table(QString(TableNames::VerlInfos),
        { Auto("LfdNr"), Long("MediumNr"), Long("Ausleiher"), Short("Status"), Timestamp("Von"),
            Timestamp("Bis"), Timestamp("Mahn1"), Timestamp("Verl1"), Timestamp("Mahn2"), Timestamp("Verl2"),
            Timestamp("Rueckgabe"), Alpha("Bemerkung", 80) },
        1);
    tables << Table(QString(TableNames::VerlPersonen),
        { Auto("LfdNr"), Alpha("Nachname", 30), Alpha("Vorname", 30), Alpha("Titel", 10), Alpha("Firma", 30),
            Alpha("Strasse", 40), Alpha("Land", 3), Alpha("PLZ", 5), Alpha("Ort", 40), Alpha("TelPrivat", 30),
            Alpha("TelDienst", 30), Alpha("EMail", 60), Memo("Kommentar") },
        1);
    tables << Lookup(TableNames::Videonormen, 15, false, false);
    return tables;
}

// Both the hash of fixed tables and the map of category tables are keyed by this folded form, so
// every search in them has to fold its name the same way.
QString NameKey(const QString &name)
{
    return name.toCaseFolded();
}

// The fixed tables and the built-in person tables by name.
const QHash<QString, qsizetype> &CatalogueTablesByName()
{
    // Holds positions in CatalogueTables() instead of copies; they stay right because that list is
    // constant once built. The initialiser runs once even when several threads arrive together.
    static const QHash<QString, qsizetype> byName = [] {
        QHash<QString, qsizetype> hash;
        const QList<TableDef> &tables = CatalogueTables();
        for (qsizetype i = 0; i < tables.size(); ++i)
            hash.insert(NameKey(tables[i].name), i);
        return hash;
    }();
    return byName;
}

using CategoryTableMaker = TableDef (*)(int, const QString &);

// Recognises exactly the names the name functions give (any case), so that
// "TVX2-Stw_P12" or "TVX2-Stw_P00012" is no table of category 12.
std::unique_ptr<TableDef> MakeCategoryTable(const QString &name)
{
    struct Kind
    {
        const char *infix;
        CategoryTableMaker make;
    };
    // Default arguments do not work through a function pointer, so the prefix is passed explicitly
    // below. No infix is the beginning of another, so a name fits one kind at most and a failure
    // after the match can end the search.
    static const Kind kinds[] = {
        { "-Stw_P", StwPoolTableDef },
        { "-Stw_L", StwLinkTableDef },
        { "-Pers_P", PersPoolTableDef },
        { "-Pers_L", PersLinkTableDef },
    };
    const QString prefix = CatalogueTablePrefix;
    if (!name.startsWith(prefix, Qt::CaseInsensitive))
        return nullptr;
    for (const Kind &kind : kinds) {
        const QLatin1String infix(kind.infix);
        // Past the end of the name mid gives an empty text, so a name that is just the prefix
        // matches no kind.
        if (name.mid(prefix.size(), infix.size()).compare(infix, Qt::CaseInsensitive) != 0)
            continue;
        bool ok = false;
        // The conversion drops leading zeros, "0012" giving 12, and fails on an empty text, on
        // letters and on a number too large for int. "0000" converts to 0 and is refused as below
        // the first category.
        const int category = name.mid(prefix.size() + infix.size()).toInt(&ok);
        if (!ok || category < 1)
            return nullptr;
        auto table = std::make_unique<TableDef>(kind.make(category, prefix));
        // Number and prefix give back the full name, and only a name equal to it apart from case
        // is accepted: "tvx2-stw_p0012" leads to 12 and from there to "TVX2-Stw_P0012". The
        // definition carries this regular spelling, not the caller's.
        if (table->name.compare(name, Qt::CaseInsensitive) != 0)
            return nullptr;
        return table;
    }
    return nullptr;
}

} // namespace

const QList<TableDef> &CatalogueTables()
{
    static const QList<TableDef> tables = MakeCatalogueTables();
    return tables;
}

const TableDef *FindCatalogueTable(const QString &name)
{
    const QString key = NameKey(name);
    const QHash<QString, qsizetype> &byName = CatalogueTablesByName();
    // No lock is needed for the fixed tables, since neither hash nor list changes once built.
    // Asking here first also means that a built-in person table comes from the list and is not
    // made a second time.
    if (const auto it = byName.constFind(key); it != byName.constEnd())
        return &CatalogueTables()[*it];

    // Category tables are made on first demand and kept, so that the
    // reference stays valid for the program's lifetime.
    static QMutex mutex;
    static std::map<QString, std::unique_ptr<TableDef>> categoryTables;
    // Held from the search to the insertion, so that two threads asking for the same new table
    // cannot both make it. QMutex is not recursive: nothing called below may come back to
    // FindCatalogueTable.
    QMutexLocker locker(&mutex);
    if (const auto it = categoryTables.find(key); it != categoryTables.end())
        return it->second.get();
    // A name that fits no pattern is not remembered, so the map grows only by real category
    // tables.
    std::unique_ptr<TableDef> table = MakeCategoryTable(name);
    if (!table)
        return nullptr;
    return categoryTables.emplace(key, std::move(table)).first->second.get();
}

// Gives the declared length of a text field: "Titel" of TableNames::Medien gives 50. An unknown
// table, an unknown field and a field of another type, such as "Nummer" there, all give 0, so 0
// means that no length is declared, not that the field holds no text.
int CatalogueFieldSize(const QString &table, const QString &field)
{
    const TableDef *definition = FindCatalogueTable(table);
    if (!definition)
        return 0;
    for (const FieldDef &f : definition->fields) {
        if (f.type == FieldType::Alpha && f.name.compare(field, Qt::CaseInsensitive) == 0)
            return f.size;
    }
    return 0;
}

// For names that have to exist: an unknown one raises std::out_of_range with the name in its
// message. Where a name may be unknown, FindCatalogueTable answers with null instead.
const TableDef &CatalogueTable(const QString &name)
{
    if (const TableDef *table = FindCatalogueTable(name))
        return *table;
    throw std::out_of_range("no catalogue table named " + name.toStdString());
}

const QStringList &ProtectedCatalogueTables()
{
    static const QStringList names { QString(TableNames::Aufnahmen), QString(TableNames::Kategorien),
        QString(TableNames::Medien), QString(TableNames::Piktogramme), QString(TableNames::VerlInfos) };
    return names;
}

// Whole names are compared, without regard to case as in the table search.
bool IsProtectedCatalogueTable(const QString &name)
{
    return ProtectedCatalogueTables().contains(name, Qt::CaseInsensitive);
}

QString CatalogueTableName(const QString &ownName, const QString &prefix)
{
    return prefix + QLatin1Char('-') + ownName;
}

// The kind texts in these four name functions must agree with the infixes in MakeCategoryTable,
// which add the hyphen. If one side changed alone, the name built there would no longer equal the
// one asked for and the table would not be found.
QString StwPoolTableName(int category, const QString &prefix)
{
    return CategoryTableName(prefix, "Stw_P", category);
}

QString StwLinkTableName(int category, const QString &prefix)
{
    return CategoryTableName(prefix, "Stw_L", category);
}

QString PersPoolTableName(int category, const QString &prefix)
{
    return CategoryTableName(prefix, "Pers_P", category);
}

QString PersLinkTableName(int category, const QString &prefix)
{
    return CategoryTableName(prefix, "Pers_L", category);
}

// Szene 0 in a link row stands for the whole recording.
TableDef StwPoolTableDef(int category, const QString &prefix)
{
    return Table(StwPoolTableName(category, prefix), { Auto("LfdNr"), Alpha("Text", 40) }, 1,
        { Secondary("IdxText", "Text", true) });
}

// The first three fields are the key, so each Position within a recording and scene holds one ID.
// ID lies outside the key and may therefore return at another Position. IdxIDPos serves the
// opposite direction, from an ID to the rows that use it.
TableDef StwLinkTableDef(int category, const QString &prefix)
{
    return Table(StwLinkTableName(category, prefix),
        { Long("AufnNr"), Long("Szene"), Short("Position"), Long("ID") }, 3,
        { Secondary("IdxIDPos", "ID;Position", false) });
}

// The key is LfdNr alone; IdxName orders the persons by Nachname and then Vorname, without regard
// to case.
TableDef PersPoolTableDef(int category, const QString &prefix)
{
    return Table(PersPoolTableName(category, prefix),
        { Auto("LfdNr"), Alpha("Nachname", 30), Alpha("Vorname", 30) }, 1,
        { Secondary("IdxName", "Nachname;Vorname", true) });
}

// Unlike in the Stw link table, Fkt belongs to the key, so positions are counted apart for each
// Fkt: Position 1 can be taken once under Fkt 1 and again under Fkt 2 of the same scene.
TableDef PersLinkTableDef(int category, const QString &prefix)
{
    return Table(PersLinkTableName(category, prefix),
        { Long("AufnNr"), Long("Szene"), Short("Fkt"), Short("Position"), Long("ID") }, 4,
        { Secondary("IdxIDFkt", "ID;Fkt", false) });
}

TableDef LookupTableDef(const QString &name, int nameSize, bool withGroupId, bool withData)
{
    QList<FieldDef> fields;
    // These fields must come first, because the key is cut from the front of the list. With a
    // group number and data, a name size of 8 gives ID, LfdNr, Rang, Name (8) and Data, with ID
    // and LfdNr as the key.
    if (withGroupId)
        fields << Short("ID") << Short("LfdNr");
    else
        fields << Auto("LfdNr");
    fields << Long("Rang") << Alpha("Name", nameSize);
    if (withData)
        fields << Long("Data");
    // The count has to match the branch above: two key fields with a group number, otherwise the
    // counter alone.
    return Table(name, std::move(fields), withGroupId ? 2 : 1);
}

// Pers_Infos and Stw_Infos both take their structure from here, so a change to it reaches both.
TableDef GroupInfoTableDef(const QString &name)
{
    return Table(name, { Auto("LfdNr"), Alpha("Bez", 24), Logical("System") }, 1);
}
