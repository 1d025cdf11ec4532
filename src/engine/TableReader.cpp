/*
 * Reads a table forward in batches, each a SELECT with a LIMIT that starts after the last key of
 * the batch before. The constructor checks access and fixes the column list and order; buildSql
 * makes one statement text for the first batch and one for those that follow. next() steps the
 * current statement, and at the end of a full batch prepare() opens the next one with the key that
 * keepKey() saved. The accessors read straight from the current row of the statement, so they hold
 * only after next() has returned true.
 */
#include "TableReader.h"

#include "Collation.h"
#include "Database.h"
#include "EngineError.h"
#include "Sqlite.h"
#include "Table.h"

#include <QVariant>

#include <sqlite3.h>

#include <cmath>

namespace engine {

// Throws when the table, the right to open it or a requested field is missing; no connection is
// opened yet. The batch size is raised to at least 1, because a batch of 0 rows would count as
// full every time and readNext() would never end.
TableReader::TableReader(Database &database, const QString &table, const QStringList &fields, int batchRows)
    : m_file(Database::catalogueFile(database.folder()))
    , m_batchRows(std::max(1, batchRows))
    , m_connection(std::make_shared<std::unique_ptr<sqlite::Connection>>())
{
    const TableDef *def = database.tableDef(table);
    if (!def)
        throw EngineError(
            ErrorCode::TableMissing, QStringLiteral("Tabelle \"%1.DB\" nicht gefunden.").arg(table));
    m_table = def->name;
    if (!database.sessionMayOpen(table))
        throw EngineError(ErrorCode::NotSufficientRights,
            QStringLiteral("Kein Passwort für Tabelle \"%1.DB\": unzureichende Zugriffsrechte.").arg(table));

    // The primary index's order, as a table object reads it: its fields,
    // text folded where the index ignores case, then the row number.
    const IndexDef *primary = def->primaryIndex();
    // Two lists side by side: keys are the plain columns whose values are selected and later bound
    // again, order is the same columns with their collation, for sorting and comparing.
    QStringList keys;
    QStringList order;
    if (primary) {
        for (const QString &name : primary->fields) {
            const int position = def->fieldIndex(name);
            QString column = sqlite::quoted(def->fields[position].name);
            keys << column;
            if (primary->caseInsensitive && isTextType(def->fields[position].type))
                column += QStringLiteral(" COLLATE ") + QLatin1String(germanCollationName);
            order << column;
        }
    }
    // The row number makes every key distinct, so a batch can end between rows with equal index
    // fields without losing or repeating one. Without a primary index it is the whole key.
    keys << QStringLiteral("rowid");
    order << QStringLiteral("rowid");
    m_keyCount = int(keys.size());
    // The requested fields follow the key columns in the result. With an index of one field the
    // key takes columns 0 and 1, and the caller's column 0 is result column 2.
    m_firstField = m_keyCount;

    QString select = QStringLiteral("SELECT ") + keys.join(QStringLiteral(", "));
    for (const QString &name : fields) {
        const int position = def->fieldIndex(name);
        if (position < 0)
            throw EngineError(ErrorCode::General,
                QStringLiteral("Feld \"%1\" der Tabelle \"%2.DB\" nicht gefunden.").arg(name, table));
        select += QStringLiteral(", ") + sqlite::quoted(def->fields[position].name);
        m_types.push_back(def->fields[position].type);
    }
    select += QStringLiteral(" FROM ") + sqlite::quoted(def->name);
    m_select = select;
    m_order = order.join(QStringLiteral(", "));
    m_tail = QStringLiteral(" ORDER BY ") + m_order + QStringLiteral(" LIMIT %1").arg(m_batchRows);
    // The column that setKeyRange() limits; it is the row number when the table has no primary
    // index.
    m_firstKey = keys.first();
    // Empty slots until the first full batch; freeing a null value does nothing, so keepKey() and
    // the destructor need no check.
    m_lastKey.assign(size_t(m_keyCount), nullptr);
    buildSql();
}

// Needs the select, order and tail parts from the constructor, and runs again when a range is set.
// For a key Nr, the range 10 to 20 and batches of 4096, the following batches read in essence
// WHERE (Nr, rowid) > (?, ?) AND Nr >= 10 AND Nr <= 20 ORDER BY Nr, rowid LIMIT 4096.
void TableReader::buildSql()
{
    QString placeholders;
    for (int i = 0; i < m_keyCount; ++i)
        placeholders += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    // The range's two values follow the key's.
    const QString range = m_range
        ? QStringLiteral("%1 >= %2 AND %1 <= %3").arg(m_firstKey).arg(m_range->first).arg(m_range->second)
        : QString();
    m_firstSql = (m_select + (m_range ? QStringLiteral(" WHERE ") + range : QString()) + m_tail).toUtf8();
    // The comparison uses the same columns and collations as ORDER BY; if they differed, the next
    // batch would not begin where the last one stopped.
    m_nextSql = (m_select + QStringLiteral(" WHERE (") + m_order + QStringLiteral(") > (") + placeholders
        + QStringLiteral(")") + (m_range ? QStringLiteral(" AND ") + range : QString()) + m_tail)
                    .toUtf8();
}

std::pair<std::int64_t, std::int64_t> TableReader::keyBounds(Database &database, const QString &table)
{
    const TableDef *def = database.tableDef(table);
    const IndexDef *primary = def ? def->primaryIndex() : nullptr;
    if (!primary || primary->fields.isEmpty())
        throw EngineError(
            ErrorCode::IndexMissing, QStringLiteral("Tabelle \"%1.DB\" hat keinen Primärindex.").arg(table));
    const QString key = sqlite::quoted(primary->fields.first());
    // Apart, each is one search of the index; together they are a scan.
    sqlite::Statement bounds(database.connection(),
        QStringLiteral("SELECT (SELECT min(%1) FROM %2), (SELECT max(%1) FROM %2)")
            .arg(key, sqlite::quoted(def->name)));
    // min gives NULL when there is no value to compare. The result {0, -1} has its low end above
    // its high end, so as a key range it selects no integer key.
    if (!bounds.step() || bounds.columnType(0) == SQLITE_NULL)
        return { 0, -1 };
    return { bounds.columnInt(0), bounds.columnInt(1) };
}

void TableReader::setKeyRange(std::int64_t low, std::int64_t high)
{
    m_range = std::pair { low, high };
    buildSql();
}

TableReader::~TableReader()
{
    // The statement goes first: the connection it belongs to may be closed when m_connection is
    // released after this body.
    sqlite3_finalize(m_statement);
    for (sqlite3_value *value : m_lastKey)
        sqlite3_value_free(value);
}

void TableReader::shareConnectionWith(TableReader &other)
{
    // Takes over the holder, not the connection, so this works before either reader has opened
    // one. It belongs before this reader's first next(), since a prepared statement stays tied to
    // the connection it was made on.
    m_connection = other.m_connection;
}

void TableReader::prepare()
{
    sqlite3_finalize(m_statement);
    m_statement = nullptr;
    // m_started is still false for the first batch, which has no key to continue from and no
    // placeholders to bind.
    const QByteArray &sql = m_started ? m_nextSql : m_firstSql;
    const int rc = sqlite3_prepare_v2(
        (*m_connection)->handle(), sql.constData(), int(sql.size()), &m_statement, nullptr);
    if (rc != SQLITE_OK)
        (*m_connection)->fail(rc, QString::fromUtf8(sql));
    if (m_started) {
        // SQLite counts parameters from 1, so key slot 0 goes to parameter 1.
        for (int i = 0; i < m_keyCount; ++i)
            sqlite3_bind_value(m_statement, i + 1, m_lastKey[size_t(i)]);
    }
    m_started = true;
    m_rowsInBatch = 0;
}

void TableReader::keepKey()
{
    for (int i = 0; i < m_keyCount; ++i) {
        sqlite3_value_free(m_lastKey[size_t(i)]);
        // A column value lasts only until the statement moves on, and the key is needed after this
        // statement is finalized, hence the copy.
        m_lastKey[size_t(i)] = sqlite3_value_dup(sqlite3_column_value(m_statement, i));
        if (!m_lastKey[size_t(i)])
            throw std::bad_alloc();
    }
}

bool TableReader::next()
{
    // A damaged page met while reading is this table's damage, told with
    // its name, as the table objects tell it.
    try {
        return readNext();
    } catch (const EngineError &error) {
        throw EngineError(error.code(), causeMessage(error.code(), m_table, error.cause()), error.detail(),
            m_table, error.cause());
    }
}

bool TableReader::readNext()
{
    if (m_atEnd)
        return false;
    if (!m_started) {
        // The first of the sharing readers to get here opens the connection, and its cache size is
        // the one that counts.
        if (!*m_connection) {
            *m_connection = std::make_unique<sqlite::Connection>(m_file, true, false);
            if (m_cacheKiB > 0)
                (*m_connection)->exec(QStringLiteral("PRAGMA cache_size=-%1").arg(m_cacheKiB));
        }
        prepare();
    }
    for (;;) {
        const int rc = sqlite3_step(m_statement);
        if (rc == SQLITE_ROW) {
            // Only the last row of a full batch can be continued from, so the key is copied once
            // per batch. 5000 rows in batches of 4096 give a full batch, then 904 rows and the
            // end; exactly 4096 rows cost one more, empty batch.
            if (++m_rowsInBatch == m_batchRows)
                keepKey();
            return true;
        }
        if (rc != SQLITE_DONE)
            (*m_connection)->fail(rc);
        // A short batch was the last; a full one continues after its last key.
        if (m_rowsInBatch < m_batchRows) {
            sqlite3_finalize(m_statement);
            m_statement = nullptr;
            m_atEnd = true;
            return false;
        }
        prepare();
    }
}

// Goes by how SQLite stored the value, not by the field's type. Null reads as 0, a real is rounded
// with halves away from zero (2.5 gives 3), and text that is no integer gives 0.
std::int64_t TableReader::asInteger(int column) const
{
    const int c = sqlColumn(column);
    switch (sqlite3_column_type(m_statement, c)) {
    case SQLITE_INTEGER:
        return sqlite3_column_int64(m_statement, c);
    case SQLITE_FLOAT:
        return std::llround(sqlite3_column_double(m_statement, c));
    case SQLITE_NULL:
        return 0;
    default:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_statement, c)),
            sqlite3_column_bytes(m_statement, c))
            .toLongLong();
    }
}

double TableReader::asFloat(int column) const
{
    const int c = sqlColumn(column);
    switch (sqlite3_column_type(m_statement, c)) {
    case SQLITE_FLOAT:
        return sqlite3_column_double(m_statement, c);
    case SQLITE_INTEGER:
        return double(sqlite3_column_int64(m_statement, c));
    case SQLITE_NULL:
        return 0;
    default:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_statement, c)),
            sqlite3_column_bytes(m_statement, c))
            .toDouble();
    }
}

QString TableReader::asString(int column) const
{
    const int c = sqlColumn(column);
    const FieldType type = m_types[size_t(column)];
    switch (sqlite3_column_type(m_statement, c)) {
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_statement, c)),
            sqlite3_column_bytes(m_statement, c));
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER: {
        const std::int64_t value = sqlite3_column_int64(m_statement, c);
        // The field's type decides the text here, since a logical and a whole number held in a
        // real field can both arrive as integers.
        if (type == FieldType::Logical)
            return textOfValue(QVariant(value != 0));
        if (isRealType(type))
            return textOfValue(QVariant(double(value)));
        return textOfValue(QVariant(qlonglong(value)));
    }
    case SQLITE_FLOAT:
        return textOfValue(QVariant(sqlite3_column_double(m_statement, c)));
    default:
        return textOfValue(QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(m_statement, c)),
            sqlite3_column_bytes(m_statement, c))));
    }
}

} // namespace engine
