/*
 * Opens, registers, finds, packs and frees the catalogue's table cursors. The opening functions
 * all end in OpenTableAt, which enters a table that stays open into one register; CloseTable and
 * CloseAllTables free it from there and clear the watched variables that point to it. The tables
 * folder is shared state too: it is empty until SetTablesFolder is called, so that call has to
 * come before OpenTable or OpenDBTable.
 */
#include "TMyTable.h"

#include "Database.h"
#include "EngineError.h"
#include "ProgressIndicator.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

std::vector<TMyTable *> &openTables()
{
    // Allocated once and not deleted, so that a table destroyed while the program exits can still
    // deregister itself.
    static auto *tables = new std::vector<TMyTable *>;
    return *tables;
}

QString &tablesFolder()
{
    static QString folder;
    return folder;
}

std::vector<TMyTable **> &watchedVariables()
{
    static std::vector<TMyTable **> variables;
    return variables;
}

void forgetFreed(const TMyTable *freed)
{
    // Compares addresses only. A cleared variable stays on the list and is handled again when it
    // holds a later table.
    for (TMyTable **variable : watchedVariables()) {
        if (*variable == freed)
            *variable = nullptr;
    }
}

void deregister(TMyTable *table)
{
    auto &tables = openTables();
    // Does nothing for a table that is not in the register, so the destructor may call it for any
    // table.
    tables.erase(std::remove(tables.begin(), tables.end(), table), tables.end());
}

bool isRegistered(const TMyTable *table)
{
    const auto &tables = openTables();
    return std::find(tables.begin(), tables.end(), table) != tables.end();
}

} // namespace

quint8 TabErrorKindOfEngineCode(int code)
{
    switch (code) {
    case engine::ErrorCode::TableBusy:
    case engine::ErrorCode::FileLocked:
    case NetControlFilesInUse:
        return TabErrorKind::Locked;
    case engine::ErrorCode::Damaged:
    case engine::ErrorCode::TableCorrupt:
    case engine::ErrorCode::IndexMissing:
    case engine::ErrorCode::IndexOutOfDate:
        return TabErrorKind::Damaged;
    default:
        return TabErrorKind::Other;
    }
}

ETabError::ETabError(quint8 kind, const QString &tableName, const QString &fieldName, const QString &message)
    : Exception(message)
    , Kind(kind)
    , TableName(tableName)
    , FieldName(fieldName)
{ }

TMyTable::~TMyTable()
{
    // An exception leaving a destructor would end the program; swallowing it also lets the
    // deregistration below run.
    try {
        if (active()) {
            cancelRange();
            close();
        }
    } catch (...) { }
    deregister(this);
}

void TMyTable::checkActive() const
{
    if (!active())
        throw EDatabaseError(QStringLiteral("Tabelle \"%1\": %2")
                                 .arg(tableName(),
                                     QStringLiteral("Operation bei geschlossener Datenmenge nicht "
                                                    "ausführbar")));
}

int TMyTable::FieldIndex(const QString &fieldName, bool mustExist) const
{
    const int index = findField(fieldName);
    if (index < 0 && mustExist)
        throw ETabError(3, tableName(), fieldName,
            QStringLiteral("Feld \"%1\" in Tabelle \"%2\" nicht gefunden!").arg(fieldName, tableName()));
    return index;
}

int TMyTable::CopyRecordTo(TMyTable &target, int newKey)
{
    target.append();
    try {
        // The shorter row sets the limit: with 5 fields here and 3 in the target, positions 0 to 2
        // are copied.
        const int count = std::min(fieldCount(), target.fieldCount());
        for (int i = 0; i < count; ++i) {
            if (target.field(i).type != engine::FieldType::Auto)
                target.setValue(i, value(i));
        }
        // Comes after the copying, so that the new key replaces the copied one. 0 counts as a key;
        // -1 leaves the first field as it is.
        if (newKey >= 0)
            target.setValue(0, newKey);
        target.post();
    } catch (...) {
        // A value the target refuses leaves no half-made row behind (a
        // refused post is cancelled by the engine already).
        target.cancel();
        throw;
    }
    return static_cast<int>(target.asInteger(0));
}

int TMyTable::DuplicateRecord(int newKey)
{
    // A second cursor takes the new row, so that this one stays on the row being read. As a local
    // object it is also closed when the copying throws.
    TMyTable copy;
    copy.setDatabaseName(databaseName());
    copy.setTableName(tableName());
    copy.setExclusive(false);
    copy.open();
    const int result = CopyRecordTo(copy, newKey);
    copy.close();
    return result;
}

TMyTable *OpenTableAt(const QString &folder, const QString &tableName, const QString &indexName, bool shared,
    bool freeAfter, bool closeAfter)
{
    try {
        // A failing progress display must not keep the table from opening.
        ProgressLine->Step();
    } catch (...) { }
    // Owned here until release(), so every throw below frees the table.
    auto table = std::make_unique<TMyTable>();
    table->setTableName(tableName + QStringLiteral(".DB"));
    table->setDatabaseName(folder);
    table->setExclusive(!shared);

    // Checked before opening, so that a missing table gives kind 0 and a missing primary index
    // kind 2. The index check applies only to an empty index name; NoIndexName passes it by.
    if (!engine::Database::tableMayExist(folder, tableName))
        throw ETabError(
            0, tableName, QString(), QStringLiteral("Tabelle \"%1.DB\" nicht gefunden!").arg(tableName));
    if (indexName.isEmpty() && !engine::Database::primaryIndexMayExist(folder, tableName))
        throw ETabError(2, tableName, QString(), QStringLiteral("Primary-Index nicht gefunden!"));

    try {
        if (indexName != NoIndexName)
            table->setIndexName(indexName);
        table->open();
    } catch (const engine::EngineError &error) {
        throw ETabError(TabErrorKindOfEngineCode(error.code()), tableName, QString(), error.message());
    } catch (const ETabError &) {
        throw;
    } catch (const std::exception &error) {
        // A failure without an engine code becomes kind 2, while an engine code that is not listed
        // becomes kind 0.
        throw ETabError(2, tableName, QString(), QString::fromStdString(error.what()));
    }

    // freeAfter wins when both flags are set. A table returned closed is not in the register, so
    // CloseTable ignores it and the caller has to delete it.
    if (freeAfter || closeAfter) {
        table->close();
        // Freed tables only prove that they open: nothing usable comes back.
        if (freeAfter)
            return nullptr;
        return table.release();
    }
    // Registered before release(), so that the table is still freed if the list cannot grow.
    openTables().push_back(table.get());
    return table.release();
}

TMyTable *OpenDBTable(
    const QString &tableName, const QString &indexName, bool shared, bool freeAfter, bool closeAfter)
{
    return OpenTableAt(tablesFolder(), tableName, indexName, shared, freeAfter, closeAfter);
}

TMyTable *OpenTable(const QString &tableName)
{
    return OpenDBTable(tableName, QString(), false, false, false);
}

void CloseTable(TMyTable *&table)
{
    // Only the address is looked up, so an unregistered pointer is neither followed nor changed.
    if (!table || !isRegistered(table))
        return;
    // The variable may be a watched one that forgetFreed clears.
    TMyTable *freed = table;
    deregister(freed);
    forgetFreed(freed);
    delete freed;
    table = nullptr;
}

void CloseAllTables()
{
    auto &tables = openTables();
    // The destructor edits this same list, so the loop takes the last entry off each time instead
    // of iterating.
    while (!tables.empty()) {
        TMyTable *table = tables.back();
        tables.pop_back();
        forgetFreed(table);
        delete table;
    }
}

void WatchTableVariable(TMyTable *&variable)
{
    // Stores the variable's address, and nothing takes it off again: watch only variables that
    // live as long as tables are closed.
    auto &variables = watchedVariables();
    if (std::find(variables.begin(), variables.end(), &variable) == variables.end())
        variables.push_back(&variable);
}

void GetActiveTables(QList<TMyTable *> &list)
{
    list.clear();
    for (TMyTable *table : openTables()) {
        if (table->active())
            list.append(table);
    }
}

TMyTable *FindActiveTable(const std::function<bool(const TMyTable &)> &accepts)
{
    // Runs over the register itself, so the predicate must not open or close registered tables.
    for (TMyTable *table : openTables()) {
        if (table->active() && accepts(*table))
            return table;
    }
    return nullptr;
}

int FieldIndexOf(const TMyTable *table, const QString &fieldName, bool mustExist)
{
    return table->FieldIndex(fieldName, mustExist);
}

void PackTable(TMyTable *table, const QString &password)
{
    const bool wasOpen = table->active();
    table->open();
    // Fetched while the table is open, because the packing needs it after the close.
    const auto database = table->database();
    table->close();
    QString name = table->tableName();
    if (name.endsWith(QLatin1String(".DB"), Qt::CaseInsensitive))
        name.chop(3);
    database->pack(name, password);
    // A table that was closed on entry is left closed.
    if (wasOpen)
        table->open();
}

void PackTablePlain(TMyTable *table)
{
    PackTable(table, QString());
}

void ProtectTable(TMyTable *table, const QString &password)
{
    PackTable(table, password);
}

void PackAllTables()
{
    const std::vector<TMyTable *> tables = openTables();
    // At least 1, so that an empty register does not start the progress line with 0 steps.
    ProgressLine->Start(std::max<int>(1, static_cast<int>(tables.size())));
    for (TMyTable *table : tables) {
        ProgressLine->Step();
        PackTablePlain(table);
    }
}

void SetTablesFolder(const QString &folder)
{
    // Tables already open keep their old folder, so RegisteredTable no longer finds them once the
    // folder differs.
    tablesFolder() = folder;
}

QString TablesFolder()
{
    return tablesFolder();
}
