#pragma once

#include "TableDefinition.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

struct sqlite3_stmt;
struct sqlite3_value;

namespace engine {

class Database;
namespace sqlite {
class Connection;
}

// A forward-only read of some fields of one table, in the order of its
// primary index, on a connection of its own: another thread can read a
// large table while the database's connection serves the table objects.
// It reads in batches, each its own short read transaction, so a write on
// the database's connection waits for one batch at most. It sees what is
// committed, never another connection's open transaction.
//
// The constructor runs on the thread that owns the database (it checks
// the table and the session's password); everything else on the one thread
// that reads. The values read as Table's accessors give them.
class TableReader
{
public:
    TableReader(Database &database, const QString &table, const QStringList &fields, int batchRows = 4096);
    ~TableReader();
    // Reads on the other reader's connection, which is opened once for both:
    // every connection parses the whole schema again. Both must be read on
    // the same thread, one after the other.
    void shareConnectionWith(TableReader &other);
    TableReader(const TableReader &) = delete;
    TableReader &operator=(const TableReader &) = delete;

    // The smallest and largest value of the primary index's first field,
    // which must be a number; {0, -1} for an empty table. Runs on the
    // database's connection, on the thread that owns it.
    static std::pair<std::int64_t, std::int64_t> keyBounds(Database &database, const QString &table);
    // Reads only the rows whose first key field lies between the two
    // (inclusive), so that several readers can share a table. Before the
    // first next().
    void setKeyRange(std::int64_t low, std::int64_t high);
    // The page cache of the reader's connection, in KiB: a forward read
    // visits each page once and needs little.
    void setCacheKiB(int kib) { m_cacheKiB = kib; }

    // Moves to the next row (the first on the first call); false at the end.
    bool next();
    // Columns are positions in the list of fields the reader was given.
    std::int64_t asInteger(int column) const;
    double asFloat(int column) const;
    QString asString(int column) const;

private:
    bool readNext();
    void buildSql();
    void prepare();
    void keepKey();
    int sqlColumn(int column) const { return m_firstField + column; }

    QString m_file;
    QString m_table; // as the definition spells it
    QByteArray m_firstSql;
    QByteArray m_nextSql;
    QString m_select;
    QString m_order;
    QString m_tail;
    QString m_firstKey;
    std::optional<std::pair<std::int64_t, std::int64_t>> m_range;
    int m_cacheKiB = 0;
    std::vector<FieldType> m_types;
    int m_keyCount = 0;
    int m_firstField = 0;
    int m_batchRows = 0;
    int m_rowsInBatch = 0;
    bool m_started = false;
    bool m_atEnd = false;
    // Shared with the readers that share the connection; opened by the first
    // one that reads, closed with the last one.
    std::shared_ptr<std::unique_ptr<sqlite::Connection>> m_connection;
    sqlite3_stmt *m_statement = nullptr;
    std::vector<sqlite3_value *> m_lastKey;
};

} // namespace engine
