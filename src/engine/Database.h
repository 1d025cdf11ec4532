#pragma once

#include "FileErrors.h"
#include "TableDefinition.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace engine {

namespace sqlite {
class Connection;
class Statement;
}

// What the database asks of the table objects open over it: to put their
// statements at rest before the schema changes.
class AttachedTable
{
public:
    virtual void suspend() = 0;

protected:
    ~AttachedTable() = default;
};

// Whether this program may write the file or folder: the file errors'
// MayWrite, under the engine's name.
bool isWritablePath(const QString &path);

// The catalogue of one database: a single SQLite file in its tables folder
// ("<folder>/Katalog.DB") that holds every table, so that one connection
// serves every table object and a change spanning several tables commits or
// rolls back as one. One object per folder and process, shared by all table
// objects over it; it lives while any of them does.
class Database
{
public:
    enum class Mode { Open, Create };

    static constexpr const char *catalogueFileName = "Katalog.DB";
    static constexpr const char *lockFileName = "Katalog.lck";

    // Opens the catalogue of a tables folder (making it with Mode::Create).
    // Throws EngineError when the file is missing, damaged or foreign.
    static std::shared_ptr<Database> open(const QString &folder, Mode mode = Mode::Open);
    static QString catalogueFile(const QString &folder);

    // Whether the folder's catalogue may hold the table: false only when it
    // certainly does not. A file that cannot be read may hold it, and the
    // open that follows reports the damage.
    static bool tableMayExist(const QString &folder, const QString &table);
    // The same for the table's primary index.
    static bool primaryIndexMayExist(const QString &folder, const QString &table);

    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    QString folder() const { return m_folder; }
    // Judged again at every call, so that a catalogue whose write permission
    // went while it was open refuses the next write, for root too.
    bool isReadOnly() const;
    // Why the catalogue cannot be written, when isReadOnly() says so: the
    // catalogue file's cause, else its folder's.
    FileCause writeRefusal() const;
    // Whether the write about to be made is refused. Asking the file system
    // costs more than writing a row, so it is judged once per burst of
    // writes: for every write outside a transaction and for the first write
    // of each transaction (a model operation's own, nested or not); the
    // transaction's later writes take that verdict. A refusal is never
    // kept: the next write judges again.
    bool refusesWrites() const;

    // Holds the database for this process against other programs: an
    // exclusive hold excludes every other, a shared one only exclusive
    // holders. Throws EngineError TableBusy on a conflict; never waits.
    void hold(bool exclusive);
    // No other program can write meanwhile.
    bool heldExclusively() const { return m_lockLevel == 2; }

    QStringList tableNames() const;
    bool hasTable(const QString &table) const;
    // The stored definition; nullptr when there is no such table.
    const TableDef *tableDef(const QString &table) const;
    void createTable(const TableDef &definition);
    // Gives the stored alpha fields of a table the larger sizes that the
    // given definition names for fields of the same name and kind; the
    // values are kept as they are (text has no stored size). Table objects
    // opened afterwards see the new sizes. Returns whether anything changed.
    bool widenAlphaFields(const TableDef &wider);
    void dropTable(const QString &table);

    // Physical indexes: the primary index and the named ones can go missing
    // (a damaged file, an interrupted repair) and be rebuilt.
    bool hasIndex(const QString &table, const QString &indexName) const;
    void dropIndex(const QString &table, const QString &indexName);
    void rebuildIndexes(const QString &table);
    // Drops one index ("" the primary one) and builds it again from the
    // table's definition; the table's other indexes are left alone. Throws
    // what building it throws (a duplicate key in a unique index), and then
    // the old index is still there.
    void rebuildIndex(const QString &table, const QString &indexName);

    // Reclaims the space of deleted rows and rebuilds the table's indexes,
    // keeping its auto-increment counter; with a password, makes it the
    // table's password.
    void pack(const QString &table, const QString &password = {});

    // Table passwords: only a salted hash is stored. An empty password
    // removes the protection.
    void setTablePassword(const QString &table, const QString &password);
    bool isProtected(const QString &table) const;
    // True when the table is unprotected or the session holds its password.
    bool sessionMayOpen(const QString &table) const;

    // Transactions nest; only the outermost commit makes the work durable.
    void begin();
    void commit();
    void rollback();
    int transactionDepth() const { return m_depth; }

    // Used by table objects.
    sqlite::Connection &connection() { return *m_connection; }
    std::uint64_t changeStamp() const { return m_changeStamp; }
    void noteChange() { ++m_changeStamp; }
    void attach(AttachedTable *table) { m_tables.insert(table); }
    void detach(AttachedTable *table) { m_tables.erase(table); }
    // Statements of closed table objects, kept for the next table object
    // that asks for the same text: loading a catalogue opens each table
    // several times, and preparing costs more than the rows of a small one.
    // A taken statement is at rest; nullptr when none is kept.
    std::unique_ptr<sqlite::Statement> takeStatement(const QString &sql);
    void keepStatement(const QString &sql, std::unique_ptr<sqlite::Statement> statement) noexcept;
    static QString sqlIndexName(const QString &table, const QString &indexName);

private:
    Database(const QString &folder, Mode mode);
    static void buildNewCatalogue(const QString &folder);
    static void removeAbandonedBuilds(const QString &folder);
    void loadDefinitions();
    void storeDefinition(const TableDef &definition);
    void createIndex(const TableDef &definition, const IndexDef &index);
    void suspendTables();
    void runLevelStatement(
        std::vector<std::unique_ptr<sqlite::Statement>> &statements, const char *verb, int level);
    QString sqlName(const QString &table) const;
    // Throws ReadOnly naming what was to be done with the table.
    void checkWritable(const QString &table, const char *what) const;

    struct Protection
    {
        QByteArray salt;
        QByteArray hash;
    };

    QString m_folder;
    bool m_readOnly = false;
    std::unique_ptr<sqlite::Connection> m_connection;
    // hasIndex's query; it goes before the connection.
    mutable std::unique_ptr<sqlite::Statement> m_indexQuery;
    // The savepoint and release of each nesting level, prepared once: an
    // import nests one level for every row it saves.
    std::vector<std::unique_ptr<sqlite::Statement>> m_savepoints;
    std::vector<std::unique_ptr<sqlite::Statement>> m_releases;
    // Kept statements by their text; they go before the connection too.
    std::multimap<QString, std::unique_ptr<sqlite::Statement>> m_keptStatements;
    QHash<QString, TableDef> m_definitions; // keyed by lower-case name
    QHash<QString, Protection> m_protection;
    int m_lockFd = -1;
    bool m_lockWritable = true; // false: only a shared hold is possible
    int m_lockLevel = 0; // 0 none, 1 shared, 2 exclusive
    int m_depth = 0;
    // The current transaction's first write found the catalogue writable.
    mutable bool m_writableInTransaction = false;
    std::uint64_t m_changeStamp = 0;
    std::set<AttachedTable *> m_tables;
};

// Runs a block of work as one transaction: rolled back unless committed.
class Transaction
{
public:
    explicit Transaction(Database &database);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;
    void commit();

private:
    Database &m_database;
    bool m_done = false;
};

} // namespace engine
