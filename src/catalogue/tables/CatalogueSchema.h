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
