/*
 * Copies a version-1 catalogue row by row from its Paradox tables into the open database.
 * ImportVersion1Data refuses a target with media or recordings, then lets RunPhases work inside
 * one transaction. A phase reads through OpenVersion1Table and writes through a Target, and Assign
 * fits values to the receiving field. Media, recordings and lookup rows keep their numbers, so
 * that references in other rows still hold; categories are renumbered by CategoryNumber, both
 * where they are defined and where a recording names one.
 */
#include "DatenTVX1.h"

#include "CatalogueSchema.h"
#include "Database.h"
#include "ProgramSettings.h"
#include "Session.h"
#include "TAufnOpt.h"
#include "TFrmActionStatus.h"
#include "TMyTable.h"
#include "TPartialDate.h"
#include "TPersPool.h"
#include "TStwPool.h"
#include "TablePassword.h"
#include "Version1Table.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

#include <functional>
#include <memory>

namespace {

// A catalogue table for one step, closed on every way out.
class Target
{
public:
    // Takes over a table that is already open, such as a group's pool table; the destructor closes
    // it, so the caller must not.
    explicit Target(TMyTable *table)
        : m_table(table)
    { }
    explicit Target(const QString &name)
        : m_table(OpenTable(name))
    { }
    // Runs during unwinding too: when a phase throws, its tables are closed before the transaction
    // in ImportVersion1Data ends.
    ~Target() { CloseTable(m_table); }
    Target(const Target &) = delete;
    Target &operator=(const Target &) = delete;
    TMyTable *operator->() const { return m_table; }
    TMyTable &operator*() const { return *m_table; }

private:
    TMyTable *m_table;
};

// The constructor throws when the file is missing or damaged, which ends the whole import;
// ImportGroupTables therefore asks Exists first. Read has to come before Value, which gives an
// empty value while no record is loaded.
std::unique_ptr<TVersion1Table> OpenVersion1Table(const QString &name)
{
    return std::make_unique<TVersion1Table>(Version1Folder, QStringLiteral("TVX_") + name);
}

// A value of the version-1 table in the type of the catalogue's field.
void Assign(TMyTable &table, int i, const QVariant &value)
{
    // An empty version-1 field arrives as an invalid QVariant. Null is written explicitly because
    // the row may be an existing one, whose old value would otherwise stay, and because the
    // conversions below would turn empty into 0 or false.
    if (!value.isValid()) {
        table.setNull(i);
        return;
    }
    // The target field decides the conversion. A memo that could not be read arrives as the note
    // from DamagedMemoText and is stored like other text, so it does not stop the import.
    switch (table.field(i).type) {
    case engine::FieldType::Alpha:
    case engine::FieldType::Memo:
    case engine::FieldType::FormattedMemo:
        table.setValue(i, value.toString());
        break;
    case engine::FieldType::Short:
    case engine::FieldType::Long:
    case engine::FieldType::Auto:
        table.setValue(i, value.toLongLong());
        break;
    case engine::FieldType::Number:
        table.setValue(i, value.toDouble());
        break;
    case engine::FieldType::Logical:
        table.setValue(i, value.toBool());
        break;
    case engine::FieldType::Timestamp:
        // A QDate has no conversion to double and would end as 0, so it becomes the engine's day
        // count for the start of that day.
        if (value.typeId() == QMetaType::QDate)
            table.setValue(i, engine::Table::toDays(value.toDate().startOfDay()));
        else
            table.setValue(i, value.toDouble());
        break;
    case engine::FieldType::Binary:
    case engine::FieldType::Graphic:
        table.setValue(i, value.toByteArray());
        break;
    }
}

// A whole number of seconds as the floating point the new tables keep; an
// empty field stays empty.
QVariant AsFloat(const QVariant &value)
{
    return value.isValid() ? QVariant(value.toDouble()) : QVariant();
}

void Assign(TMyTable &table, const QString &field, const QVariant &value)
{
    Assign(table, table.FieldIndex(field, true), value);
}

// The row with that number in the leading field, for editing; when there is
// none a new row that gets the number itself (also in a table whose leading
// field is the automatic number: the engine takes a given number, so no row
// is made and deleted to reach it, and a number below the counter is
// stored as well).
void EditOrMakeRow(TMyTable &table, qint64 number)
{
    if (table.findKey({ number })) {
        table.edit();
        return;
    }
    table.append();
    table.setValue(0, number);
}

// For Medien and Aufnahmen, which ImportVersion1Data has found empty, so the search in
// EditOrMakeRow is left out.
void MakeRow(TMyTable &table, qint64 number)
{
    table.append();
    table.setValue(0, number);
}

// Copies by position, so both tables need the same field order. With 5 source and 7 target fields,
// fields 1 to 4 are assigned and 5 and 6 stay as the row has them. Target rows whose number the
// source lacks are kept.
void CopyTable(const QString &version1Name, TMyTable &table)
{
    const auto source = OpenVersion1Table(version1Name);
    const int start = source->FieldCount() > 0 && source->IsAutoIncrement(0) ? 1 : 0;
    const int count = std::min(source->FieldCount(), table.fieldCount());
    for (int r = 0; r < source->RecordCount(); ++r) {
        source->Read(r);
        EditOrMakeRow(table, source->Value(0).toLongLong());
        for (int i = std::max(start, 1); i < count; ++i)
            Assign(table, i, source->Value(i));
        table.post();
    }
}

void CopyTable(const QString &version1Name, const QString &tableName)
{
    Target table(tableName);
    CopyTable(version1Name, *table);
}

// The target's key is group and number, so each source field moves one place to the right: source
// row 7 becomes key (2, 7) and its field 1 goes to field 2. The group is the same 2 that
// ImportCassettes writes to MedienArt.
void CopyGroupTable(const QString &version1Name, const QString &tableName)
{
    constexpr qint64 CassetteGroup = 2;
    const auto source = OpenVersion1Table(version1Name);
    Target table(tableName);
    for (int r = 0; r < source->RecordCount(); ++r) {
        source->Read(r);
        const qint64 number = source->Value(0).toLongLong();
        if (table->findKey({ CassetteGroup, number })) {
            table->edit();
        } else {
            table->append();
            table->setValue(0, CassetteGroup);
            table->setValue(1, number);
        }
        for (int i = 1; i < source->FieldCount() && i + 1 < table->fieldCount(); ++i)
            Assign(*table, i + 1, source->Value(i));
        table->post();
    }
}

// Appends each row without looking for an existing one. The source fields are looked up once,
// before the loop, and from[i] belongs to fields[i]. Fields in zeroFields get a real 0, not null.
void CopyRowsByName(
    const QString &version1Name, TMyTable &table, const QStringList &fields, const QStringList &zeroFields)
{
    const auto source = OpenVersion1Table(version1Name);
    QList<int> from;
    for (const QString &field : fields)
        from << source->FieldIndex(field);
    for (int r = 0; r < source->RecordCount(); ++r) {
        source->Read(r);
        table.append();
        for (qsizetype i = 0; i < fields.size(); ++i)
            Assign(table, fields[i], source->Value(from[i]));
        for (const QString &field : zeroFields)
            Assign(table, field, qint64(0));
        table.post();
    }
}

// Closes the table before returning, so that ImportGroupTables walks a fixed list while it opens
// other tables.
QList<qint64> Numbers(const QString &tableName)
{
    QList<qint64> numbers;
    Target table(tableName);
    for (table->first(); !table->eof(); table->next())
        numbers << table->asInteger(0);
    return numbers;
}

// Pads to at least four digits for a group's table names: 7 gives "0007" and so TVX_Stw_P0007,
// while 12345 is not shortened.
QString FourDigits(qint64 number)
{
    return QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0'));
}

// Takes over just the number and the field after it; further fields of an existing row keep their
// contents.
void ImportPictograms()
{
    const auto source = OpenVersion1Table(QStringLiteral("Piktogramme"));
    Target table(QString(TableNames::Piktogramme));
    for (int r = 0; r < source->RecordCount(); ++r) {
        source->Read(r);
        EditOrMakeRow(*table, source->Value(0).toLongLong());
        Assign(*table, 1, source->Value(1));
        table->post();
    }
}

// The pool and link tables of each group, where version 1 has both.
void ImportGroupTables(const QString &infos, const QString &targetInfos, const QString &pool,
    const QString &link, const std::function<TMyTable *(qint64)> &openPool,
    const std::function<TMyTable *(qint64)> &openLink, const QStringList &linkFields, int extraSteps)
{
    // The group list has to be copied first, because Numbers reads it back from the target. Groups
    // the target had before and version 1 lacks are walked as well.
    CopyTable(infos, targetInfos);
    const QList<qint64> groups = Numbers(targetInfos);
    // extraSteps counts the steps outside the loop: one for the StepIt at the end and, for
    // persons, one more that the phase makes after ImportPersonFunctions.
    TFrmActionStatus::SetItemSteps(static_cast<int>(groups.size()) + extraSteps);
    for (const qint64 group : groups) {
        const QString digits = FourDigits(group);
        // Opening makes the group's tables where they are missing, so that a
        // group without tables in version 1 is an empty group here.
        Target poolTable(openPool(group));
        Target linkTable(openLink(group));
        if (TVersion1Table::Exists(Version1Folder, QStringLiteral("TVX_") + pool + digits)
            && TVersion1Table::Exists(Version1Folder, QStringLiteral("TVX_") + link + digits)) {
            // Pool rows keep their numbers through EditOrMakeRow, whereas link rows are appended,
            // with Szene set to 0.
            CopyTable(pool + digits, *poolTable);
            CopyRowsByName(link + digits, *linkTable, linkFields, { QStringLiteral("Szene") });
        }
        TFrmActionStatus::StepIt();
    }
    TFrmActionStatus::StepIt();
}

// Makes the target hold exactly the functions of version 1: rows with a known number are
// overwritten, new ones made and the rest removed. The number also serves as Rang.
void ImportPersonFunctions()
{
    const auto source = OpenVersion1Table(QStringLiteral("Pers_Fkts"));
    Target table(QString(TableNames::Pers_Fkts));
    QSet<qint64> kept;
    for (int r = 0; r < source->RecordCount(); ++r) {
        source->Read(r);
        const qint64 number = source->Value(0).toLongLong();
        kept.insert(number);
        EditOrMakeRow(*table, number);
        Assign(*table, QStringLiteral("Rang"), number);
        // Assign makes a text and an integer of them; empty ones stay empty.
        Assign(*table, QStringLiteral("Name"), source->Value(2));
        Assign(*table, QStringLiteral("Data"), source->Value(1));
        table->post();
    }
    // next is called just for kept rows: the loop counts on remove leaving the cursor on the
    // following row, which a next would skip.
    table->first();
    while (!table->eof()) {
        if (kept.contains(table->asInteger(0)))
            table->next();
        else
            table->remove();
    }
}

// Numbers below 15 stay and the rest move up to start at 100: 14 stays 14, 15 becomes 100, 20
// becomes 105. No result lies between 15 and 99, so ImportCategories can tell the two kinds by n <
// 100. ImportRecordings must use the same mapping, or recordings would name the wrong category.
qint64 CategoryNumber(qint64 version1Number)
{
    return version1Number < 15 ? version1Number : version1Number + 85;
}

void ImportCategories()
{
    const auto source = OpenVersion1Table(QStringLiteral("Kategorien"));
    Target table(QString(TableNames::Kategorien));
    const auto copy
        = [&](const QString &to, const QString &from) { Assign(*table, to, source->Value(from)); };
    for (int r = 0; r < source->RecordCount(); ++r) {
        source->Read(r);
        const qint64 c = source->Integer(QStringLiteral("LfdNr"));
        const qint64 n = CategoryNumber(c);
        EditOrMakeRow(*table, n);
        // CategoryNumber leaves 0 as it is. The continue keeps the remaining fields of the
        // target's row 0 untouched.
        if (c == 0) {
            // Row 0 carries the database password in its stored form.
            copy(QStringLiteral("LbKlasse"), QStringLiteral("LbKlasse"));
            copy(QStringLiteral("System"), QStringLiteral("System"));
            table->post();
            continue;
        }
        copy(QStringLiteral("Rang"), QStringLiteral("Rang"));
        // A category below 100 is its own Basis, and its System stays as the target has it. A
        // moved one, say 20 stored as 105, gets Basis 7 and brings its System along.
        if (n < 100) {
            Assign(*table, QStringLiteral("Basis"), n);
        } else {
            Assign(*table, QStringLiteral("Basis"), qint64(7));
            copy(QStringLiteral("System"), QStringLiteral("System"));
        }
        for (const char *field : { "Name", "Kurz", "LbTitel", "LbKlasse", "PicNr" })
            copy(QLatin1String(field), QLatin1String(field));
        // The group fields have other names in version 1: StwArt1 to StwArt4 fill StwGrp1 to
        // StwGrp4, and PersInfo1 to PersInfo6 fill PersGrp1 to PersGrp6.
        for (int i = 1; i <= 4; ++i)
            copy(QStringLiteral("StwGrp%1").arg(i), QStringLiteral("StwArt%1").arg(i));
        for (int i = 1; i <= 6; ++i) {
            copy(QStringLiteral("PersGrp%1").arg(i), QStringLiteral("PersInfo%1").arg(i));
            copy(QStringLiteral("PersFkt%1").arg(i), QStringLiteral("PersFkt%1").arg(i));
        }
        table->post();
    }
}

void ImportLookups()
{
    // Six byNumber calls, two CopyGroupTable calls and ImportCategories make nine steps; a table
    // added here needs a higher count.
    TFrmActionStatus::SetItemSteps(9);
    const auto byNumber = [](const char *from, QLatin1StringView to) {
        CopyTable(QLatin1String(from), QString(to));
        TFrmActionStatus::StepIt();
    };
    byNumber("AufnGeraet", TableNames::AufnGeraete);
    CopyGroupTable(QStringLiteral("Hersteller"), QString(TableNames::MedHersteller));
    TFrmActionStatus::StepIt();
    CopyGroupTable(QStringLiteral("KasTypen"), QString(TableNames::MedTypen));
    TFrmActionStatus::StepIt();
    byNumber("Klassifizierung", TableNames::Klassen);
    byNumber("QualitaetBild", TableNames::QualitaetBild);
    byNumber("QualitaetTon", TableNames::QualitaetTon);
    byNumber("Standorte", TableNames::Standorte);
    byNumber("Videonorm", TableNames::Videonormen);
    ImportCategories();
    TFrmActionStatus::StepIt();
}

// Spreads a version-1 cassette over several tables: a Medien row under the old number, a Kassetten
// row that names it in MediumNr and, when it is lent, a VerlInfos row, with a VerlPersonen row for
// a borrower not met before.
void ImportCassettes()
{
    QHash<qint64, QString> borrowerNames;
    {
        const auto borrowers = OpenVersion1Table(QStringLiteral("Ausleiher"));
        for (int r = 0; r < borrowers->RecordCount(); ++r) {
            borrowers->Read(r);
            borrowerNames.insert(borrowers->Value(0).toLongLong(), borrowers->Value(2).toString());
        }
    }
    const auto source = OpenVersion1Table(QStringLiteral("Kassetten"));
    Target media(QString(TableNames::Medien));
    Target cassettes(QString(TableNames::Kassetten));
    Target persons(QString(TableNames::VerlPersonen));
    Target lendings(QString(TableNames::VerlInfos));
    // Borrower name to the number of the person made for it. Since the name is the key, two
    // borrower entries with the same name share one person.
    QHash<QString, qint64> madeBorrowers;
    TFrmActionStatus::SetItemSteps(source->RecordCount());
    for (int r = 0; r < source->RecordCount(); ++r) {
        source->Read(r);
        const QVariant number = source->Value(QStringLiteral("LfdNr"));
        // The medium keeps LfdNr as its number, because ImportRecordings copies KassNr unchanged
        // into MediumNr.
        MakeRow(*media, number.toLongLong());
        Assign(*media, QStringLiteral("Nummer"), source->Value(QStringLiteral("Nummer")));
        Assign(*media, QStringLiteral("Praefix"), source->Value(QStringLiteral("Praefix")));
        Assign(*media, QStringLiteral("MedienArt"), qint64(2));
        Assign(*media, QStringLiteral("Titel"), source->Value(QStringLiteral("Titel")));
        Assign(*media, QStringLiteral("Art"), qint64(-1));
        Assign(*media, QStringLiteral("Standort"), source->Value(QStringLiteral("Standort")));
        media->post();

        const QVariant lentTo = source->Value(QStringLiteral("VerliehenAn"));
        // An empty field, a negative number and a number without a row in Ausleiher all count as
        // not lent.
        if (lentTo.isValid() && lentTo.toLongLong() >= 0 && borrowerNames.contains(lentTo.toLongLong())) {
            const QString name = borrowerNames.value(lentTo.toLongLong());
            auto known = madeBorrowers.constFind(name);
            if (known == madeBorrowers.constEnd()) {
                // Splits at the last blank: "Video Club Nord" gives Nachname "Nord" and Vorname
                // "Video Club". A name without a blank goes whole into Nachname.
                const qsizetype blank = name.lastIndexOf(QLatin1Char(' '));
                persons->append();
                Assign(*persons, QStringLiteral("Nachname"), blank < 0 ? name : name.mid(blank + 1));
                Assign(*persons, QStringLiteral("Vorname"), blank < 0 ? QString() : name.left(blank));
                persons->post();
                // Read after post, because the leading field was not assigned here and its number
                // comes from the table.
                known = madeBorrowers.insert(name, persons->asInteger(0));
            }
            lendings->append();
            Assign(*lendings, QStringLiteral("MediumNr"), number);
            Assign(*lendings, QStringLiteral("Ausleiher"), *known);
            Assign(*lendings, QStringLiteral("Status"), qint64(2));
            const QDate from = PartialDateToDate(
                static_cast<TPartialDate>(source->Integer(QStringLiteral("VerliehenAb"))));
            // Without a valid date the lending is still stored, with Von unassigned.
            if (from.isValid())
                Assign(*lendings, QStringLiteral("Von"), from);
            lendings->post();
        }

        cassettes->append();
        Assign(*cassettes, QStringLiteral("MediumNr"), number);
        for (const char *field : { "Laenge", "Hersteller", "Typ", "Videonorm", "EtikettNr", "EinlegerNr" })
            Assign(*cassettes, QLatin1String(field), source->Value(QLatin1String(field)));
        Assign(*cassettes, QStringLiteral("System"), qint64(1));
        for (int i = 1; i <= 4; ++i)
            Assign(*cassettes, QStringLiteral("TonSpur%1").arg(i), qint64(-1));
        Assign(*cassettes, QStringLiteral("LPFaktor"), 2.0);
        cassettes->post();
        TFrmActionStatus::StepIt();
    }
}

// Keeps LfdNr as the recording's number: the link rows copied before and the Szenen and Musik rows
// copied after name recordings by it in AufnNr.
void ImportRecordings()
{
    const auto source = OpenVersion1Table(QStringLiteral("Aufnahme"));
    Target table(QString(TableNames::Aufnahmen));
    TFrmActionStatus::SetItemSteps(source->RecordCount());
    const auto copy = [&](const char *to, const char *from) {
        Assign(*table, QLatin1String(to), source->Value(QLatin1String(from)));
    };
    for (int r = 0; r < source->RecordCount(); ++r) {
        source->Read(r);
        MakeRow(*table, source->Integer(QStringLiteral("LfdNr")));
        copy("MediumNr", "KassNr");
        copy("Index", "Position");
        Assign(*table, QStringLiteral("TimeCode"), AsFloat(source->Value(QStringLiteral("TimeCode"))));
        Assign(*table, QStringLiteral("Laenge"), AsFloat(source->Value(QStringLiteral("Laenge"))));
        for (const char *field : { "VonDatum", "BisDatum", "Titel", "Klasse", "AufnGeraet", "TonInfo",
                 "BildQualitaet", "TonQualitaet", "Generation", "TechInfos", "Inhalt", "Kommentar" })
            copy(field, field);
        // An empty category has to stay empty; converted to a number it would become 0, the
        // special row of ImportCategories.
        const QVariant category = source->Value(QStringLiteral("Kategorie"));
        Assign(*table, QStringLiteral("Kategorie"),
            category.isValid() ? QVariant(CategoryNumber(category.toLongLong())) : QVariant());
        // Two yes/no fields become one number, with Longplay in bit 0 and Loeschen in bit 1. Empty
        // fields read as false, so AufnOpts gets a number even then, not null.
        quint32 options = 0;
        SetOptionBit(options, 1, source->Value(QStringLiteral("Loeschen")).toBool());
        SetOptionBit(options, 0, source->Value(QStringLiteral("Longplay")).toBool());
        Assign(*table, QStringLiteral("AufnOpts"), qint64(options));
        for (const char *field : { "BildInfo", "TonKanalA", "TonKanalB" })
            Assign(*table, QLatin1String(field), qint64(-1));
        table->post();
        TFrmActionStatus::StepIt();
    }
}

// Field names are the same on both sides. The callers do not list a row number, so these rows do
// not keep one from version 1.
void AppendRows(const QString &version1Name, const QString &tableName, const QStringList &fields)
{
    const auto source = OpenVersion1Table(version1Name);
    Target table(tableName);
    TFrmActionStatus::SetItemSteps(source->RecordCount());
    for (int r = 0; r < source->RecordCount(); ++r) {
        source->Read(r);
        table->append();
        for (const QString &field : fields) {
            const QVariant value = source->Value(field);
            const bool length = field == QLatin1String("TimeCode") || field == QLatin1String("Laenge");
            Assign(*table, field, length ? AsFloat(value) : value);
        }
        table->post();
        TFrmActionStatus::StepIt();
    }
}

bool HasRows(const QString &tableName)
{
    Target table(tableName);
    return !table->isEmpty();
}

// The number of phases must match the 9 given to TFrmActionStatus::Start. Link rows are written
// before the recordings they name, so the tables do not fit together until later phases are done;
// the transaction around this call covers that.
void RunPhases()
{
    const auto phase = [](const char *message, const std::function<void()> &work) {
        TFrmActionStatus::SetMessage(QString::fromUtf8(message), false);
        work();
        TFrmActionStatus::StepTotal();
    };
    phase("Piktogramme werden übernommen ...", ImportPictograms);
    phase("Layouts werden übernommen ...", [] {
        CopyTable(QStringLiteral("EinLayouts"), QString(TableNames::EinLayouts));
        CopyTable(QStringLiteral("EtiLayouts"), QString(TableNames::EtiLayouts));
    });
    phase("Stichworte werden übernommen ...", [] {
        ImportGroupTables(
            QStringLiteral("Stw_Infos"), QString(TableNames::Stw_Infos), QStringLiteral("Stw_P"),
            QStringLiteral("Stw_L"),
            [](qint64 group) { return OpenStwPoolTable(StwPoolTableName(static_cast<int>(group))); },
            [](qint64 group) { return OpenStwLinkTable(StwLinkTableName(static_cast<int>(group))); },
            { QStringLiteral("AufnNr"), QStringLiteral("Position"), QStringLiteral("ID") }, 1);
    });
    phase("Personen werden übernommen ...", [] {
        ImportGroupTables(
            QStringLiteral("Pers_Infos"), QString(TableNames::Pers_Infos), QStringLiteral("Pers_P"),
            QStringLiteral("Pers_L"),
            [](qint64 group) { return OpenPersPoolTable(PersPoolTableName(static_cast<int>(group))); },
            [](qint64 group) { return OpenPersLinkTable(PersLinkTableName(static_cast<int>(group))); },
            { QStringLiteral("AufnNr"), QStringLiteral("Fkt"), QStringLiteral("Position"),
                QStringLiteral("ID") },
            2);
        ImportPersonFunctions();
        TFrmActionStatus::StepIt();
    });
    phase("Vorgaben werden übernommen ...", ImportLookups);
    phase("Kassetten werden übernommen ...", ImportCassettes);
    phase("Aufnahmen werden übernommen ...", ImportRecordings);
    phase("Szenen werden übernommen ...", [] {
        AppendRows(QStringLiteral("Motive"), QString(TableNames::Szenen),
            { QStringLiteral("AufnNr"), QStringLiteral("TimeCode"), QStringLiteral("Laenge"),
                QStringLiteral("Beschreibung") });
    });
    phase("Musikstücke werden übernommen ...", [] {
        AppendRows(QStringLiteral("Musik"), QString(TableNames::Musik),
            { QStringLiteral("AufnNr"), QStringLiteral("TimeCode"), QStringLiteral("Laenge"),
                QStringLiteral("Titel"), QStringLiteral("Interpret"), QStringLiteral("Quelle"),
                QStringLiteral("Gema") });
    });
}

} // namespace

EVersion1TargetNotEmpty::EVersion1TargetNotEmpty()
    : Exception(QStringLiteral("Die Daten aus Version 1 können nur in eine Datenbank übernommen werden, "
                               "in der noch kein Medium und keine Aufnahme angelegt wurde."))
{ }

// The check comes before Start and addPassword, so that its exception leaves no status window or
// password behind.
void ImportVersion1Data()
{
    if (HasRows(QString(TableNames::Medien)) || HasRows(QString(TableNames::Aufnahmen)))
        throw EVersion1TargetNotEmpty();
    TFrmActionStatus::Start(QStringLiteral("Übernahme der Daten aus Version 1 ..."), 0, 9);
    engine::Session::instance().addPassword(CatalogueTablePassword());
    // Shared by success and failure. It removes all passwords of the session, not just the one
    // added above.
    const auto cleanUp = [] {
        engine::Session::instance().removeAllPasswords();
        TFrmActionStatus::Finish();
    };
    try {
        // The shared pointer keeps the database object for the transaction after the block has
        // closed media.
        std::shared_ptr<engine::Database> database;
        {
            Target media(QString(TableNames::Medien));
            database = media->database();
        }
        // Declared inside the try block, so on a failure it is destroyed, and the copy rolled
        // back, before the catch clause runs cleanUp and takes the passwords away.
        engine::Transaction transaction(*database);
        RunPhases();
        transaction.commit();
    } catch (...) {
        cleanUp();
        throw;
    }
    cleanUp();
}
