#pragma once

#include "EngineError.h"
#include "Exception.h"
#include "Table.h"

#include <QList>
#include <QString>

#include <functional>

// The failure of opening or reading a catalogue table, with the kind that
// tells the caller what went wrong:
//  0 the table is missing, or any other failure while opening it;
//  1 the table is locked or in use by another program;
//  2 the table or an index is damaged, or the primary index is missing;
//  3 a field that must exist is missing;
//  5 any failure while the database version is read.
class ETabError : public Exception
{
public:
    ETabError(quint8 kind, const QString &tableName, const QString &fieldName, const QString &message);

    quint8 Kind;
    QString TableName;
    QString FieldName;
};

// The kinds above by name.
namespace TabErrorKind {
constexpr quint8 Other = 0;
constexpr quint8 Locked = 1;
constexpr quint8 Damaged = 2;
constexpr quint8 FieldMissing = 3;
constexpr quint8 Version = 5;
} // namespace TabErrorKind

// Several network control files in use: a code of the engine the catalogue
// format was designed for, read as a lock conflict wherever it appears.
constexpr int NetControlFilesInUse = 11270;

// The one classification of engine codes: the kind of table error an engine
// error becomes, when a table opens and when a database is opened.
quint8 TabErrorKindOfEngineCode(int code);

using EDatabaseError = engine::DatabaseError;
using EDBEngineError = engine::EngineError;

// A catalogue table as every model routine uses it: an engine cursor that
// knows the open-table register and reports missing fields as table errors.
class TMyTable : public engine::Table
{
public:
    TMyTable() = default;
    ~TMyTable() override;

    // The position of a field; -1 when absent, or ETabError kind 3 when it
    // must exist.
    int FieldIndex(const QString &fieldName, bool mustExist) const;
    // Appends a copy of the current row to the target (same field
    // positions, auto-increment fields left to the target); a new key of 0
    // or more goes into the target's first field. Returns the target's first
    // field after posting.
    int CopyRecordTo(TMyTable &target, int newKey);
    // Copies the current row into a new row of this table.
    int DuplicateRecord(int newKey);

protected:
    void checkActive() const override;
};

// Opens and checks a table of a folder. With freeAfter the table is only
// proven to open and nothing is returned; with closeAfter a closed,
// unregistered table is returned that the caller owns. Otherwise the open
// table is registered and the register owns it.
TMyTable *OpenTableAt(const QString &folder, const QString &tableName, const QString &indexName, bool shared,
    bool freeAfter, bool closeAfter);
// OpenTableAt in the tables folder.
TMyTable *OpenDBTable(
    const QString &tableName, const QString &indexName, bool shared, bool freeAfter, bool closeAfter);
// OpenDBTable with the primary index, exclusive, kept open.
TMyTable *OpenTable(const QString &tableName);

// Frees a registered table and clears the variable; anything else is left alone.
void CloseTable(TMyTable *&table);
void CloseAllTables();
// Makes the variable (a global that holds a registered table) one that
// CloseTable and CloseAllTables set to nullptr when they free its table, so
// that no pointer outlives the table. Watching a variable twice is harmless.
void WatchTableVariable(TMyTable *&variable);
void GetActiveTables(QList<TMyTable *> &list);
// The first active table in the list whose name the predicate accepts, or
// nullptr: every save looks its tables up, and the list is not copied for it.
TMyTable *FindActiveTable(const std::function<bool(const TMyTable &)> &accepts);
int FieldIndexOf(const TMyTable *table, const QString &fieldName, bool mustExist);

void PackTable(TMyTable *table, const QString &password);
void PackTablePlain(TMyTable *table);
void ProtectTable(TMyTable *table, const QString &password);
void PackAllTables();

// The folder of the open database's tables, where OpenDBTable and OpenTable
// open and where tables made on demand are created.
void SetTablesFolder(const QString &folder);
QString TablesFolder();

// The index name that opens a table without checking or selecting an index.
inline const QString NoIndexName = QStringLiteral("Ohne Index");
