#pragma once

#include "TableDefinition.h"

#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QStringList>

// The one definition of the catalogue's tables: every table with its fields
// (order, type, size) and indexes, as a new database creates them and as
// every model routine reads and writes them. Nothing else spells a field's
// type or size.
//
// Table names are the prefix, a dash and the table's own name
// ("TVX2-Medien"). Besides the fixed tables, every keyword category and
// every person category has a pool table and a link table named by the
// category's number; those of the seven built-in person categories are made
// with the database, all others when their category is added.

// The prefix of every catalogue table name.
inline constexpr QLatin1StringView CatalogueTablePrefix { "TVX2" };

// The names of the fixed tables under the standard prefix, for every
// routine that opens one; nothing else spells them.
namespace TableNames {
inline constexpr QLatin1StringView Artikel { "TVX2-Artikel" };
inline constexpr QLatin1StringView AufnDateien { "TVX2-AufnDateien" };
inline constexpr QLatin1StringView AufnGeraete { "TVX2-AufnGeraete" };
inline constexpr QLatin1StringView AufnOpts { "TVX2-AufnOpts" };
inline constexpr QLatin1StringView Aufnahmen { "TVX2-Aufnahmen" };
inline constexpr QLatin1StringView BildInfos { "TVX2-BildInfos" };
inline constexpr QLatin1StringView Bilder { "TVX2-Bilder" };
inline constexpr QLatin1StringView EinLayouts { "TVX2-EinLayouts" };
inline constexpr QLatin1StringView Einleger { "TVX2-Einleger" };
inline constexpr QLatin1StringView EtiLayouts { "TVX2-EtiLayouts" };
inline constexpr QLatin1StringView Etiketten { "TVX2-Etiketten" };
inline constexpr QLatin1StringView ExtMedien { "TVX2-ExtMedien" };
inline constexpr QLatin1StringView GenArten { "TVX2-GenArten" };
inline constexpr QLatin1StringView IntMedien { "TVX2-IntMedien" };
inline constexpr QLatin1StringView Kassetten { "TVX2-Kassetten" };
inline constexpr QLatin1StringView Kategorien { "TVX2-Kategorien" };
inline constexpr QLatin1StringView Klassen { "TVX2-Klassen" };
inline constexpr QLatin1StringView MVInfoDesign { "TVX2-MVInfoDesign" };
inline constexpr QLatin1StringView MedAnwInfos { "TVX2-MedAnwInfos" };
inline constexpr QLatin1StringView MedHersteller { "TVX2-MedHersteller" };
inline constexpr QLatin1StringView MedLaengen { "TVX2-MedLaengen" };
inline constexpr QLatin1StringView MedSysteme { "TVX2-MedSysteme" };
inline constexpr QLatin1StringView MedTypen { "TVX2-MedTypen" };
inline constexpr QLatin1StringView Medien { "TVX2-Medien" };
inline constexpr QLatin1StringView Musik { "TVX2-Musik" };
inline constexpr QLatin1StringView Pers_Fkts { "TVX2-Pers_Fkts" };
inline constexpr QLatin1StringView Pers_Infos { "TVX2-Pers_Infos" };
inline constexpr QLatin1StringView Piktogramme { "TVX2-Piktogramme" };
inline constexpr QLatin1StringView Projekte { "TVX2-Projekte" };
inline constexpr QLatin1StringView QualitaetBild { "TVX2-QualitaetBild" };
inline constexpr QLatin1StringView QualitaetTon { "TVX2-QualitaetTon" };
inline constexpr QLatin1StringView Sprachen { "TVX2-Sprachen" };
inline constexpr QLatin1StringView Standorte { "TVX2-Standorte" };
inline constexpr QLatin1StringView Stw_Infos { "TVX2-Stw_Infos" };
inline constexpr QLatin1StringView Szenen { "TVX2-Szenen" };
inline constexpr QLatin1StringView TonInfos { "TVX2-TonInfos" };
inline constexpr QLatin1StringView VerlInfos { "TVX2-VerlInfos" };
inline constexpr QLatin1StringView VerlPersonen { "TVX2-VerlPersonen" };
inline constexpr QLatin1StringView Videonormen { "TVX2-Videonormen" };
} // namespace TableNames

// The person categories 1 to 7 come with every new database.
inline constexpr int BuiltInPersCategoryCount = 7;

// The tables a new database is made of, in the order of creation: the 39
// fixed tables, with the pool and link tables of the built-in person
// categories right after "TVX2-Pers_Infos".
const QList<engine::TableDef> &CatalogueTables();

// A table by its name, compared without regard to case: a fixed table or
// the pool or link table of any keyword or person category ("TVX2-Stw_L0012").
// FindCatalogueTable answers nullptr for a name that is none of them;
// CatalogueTable raises std::out_of_range, as asking for a table that does
// not exist is a fault of the caller.
const engine::TableDef *FindCatalogueTable(const QString &name);
const engine::TableDef &CatalogueTable(const QString &name);

// The size of an alpha field of a catalogue table (the most characters it
// holds); 0 for a table or field that is none of the catalogue's.
int CatalogueFieldSize(const QString &table, const QString &field);

// The tables that carry the catalogue's table password.
const QStringList &ProtectedCatalogueTables();
bool IsProtectedCatalogueTable(const QString &name);

// prefix + "-" + ownName.
QString CatalogueTableName(const QString &ownName, const QString &prefix = CatalogueTablePrefix);

// The names of the tables of keyword or person category n: the prefix,
// "-Stw_P", "-Stw_L", "-Pers_P" or "-Pers_L", and n with at least four
// digits. Categories are numbered from 1; lower numbers have no tables.
QString StwPoolTableName(int category, const QString &prefix = CatalogueTablePrefix);
QString StwLinkTableName(int category, const QString &prefix = CatalogueTablePrefix);
QString PersPoolTableName(int category, const QString &prefix = CatalogueTablePrefix);
QString PersLinkTableName(int category, const QString &prefix = CatalogueTablePrefix);

// The definitions of those tables, under the names above.
engine::TableDef StwPoolTableDef(int category, const QString &prefix = CatalogueTablePrefix);
engine::TableDef StwLinkTableDef(int category, const QString &prefix = CatalogueTablePrefix);
engine::TableDef PersPoolTableDef(int category, const QString &prefix = CatalogueTablePrefix);
engine::TableDef PersLinkTableDef(int category, const QString &prefix = CatalogueTablePrefix);

// A lookup list's table: `LfdNr`, `Rang`, `Name` (nameSize characters) and,
// with a data field, `Data`. With a group ID an `ID` field comes first and
// entries are numbered per group, so `LfdNr` is a plain number and the
// primary index is "ID;LfdNr"; without, `LfdNr` is the auto number.
engine::TableDef LookupTableDef(const QString &name, int nameSize, bool withGroupId, bool withData);

// The table listing the keyword categories or the person categories.
engine::TableDef GroupInfoTableDef(const QString &name);
