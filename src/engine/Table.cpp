/*
 * Implements a dataset over one SQLite table: it keeps a single current row in memory and moves
 * through the rows in the order of the chosen index, optionally within a range. Opening loads the
 * definition, fixes the order and reads the first row; moves then either step an open SELECT or
 * seek afresh from the current row's key. Edits collect in a pending buffer until post() writes
 * them, and a move posts or drops them first. The database's change stamp ties these parts
 * together, since the open SELECT, the record count and the buffered row are reused just while it
 * stands still.
 */
#include "Table.h"

#include "Collation.h"
#include "Database.h"
#include "EngineError.h"
#include "Sqlite.h"

#include <QLocale>

#include <sqlite3.h>

#include <atomic>
#include <cmath>
#include <limits>

namespace engine {

namespace {

using sqlite::quoted;

// Logical belongs here because normalised() turns it into 0 or 1, so it is bound, kept and given
// its blank value like the whole numbers.
bool isIntegerType(FieldType type)
{
    return type == FieldType::Short || type == FieldType::Long || type == FieldType::Auto
        || type == FieldType::Logical;
}

// A count of 3 gives "?, ?, ?". Callers must bind as many values, in the same order as the columns
// they listed.
QString placeholders(int count)
{
    QString result;
    for (int i = 0; i < count; ++i)
        result += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    return result;
}

const QDate dayZero(1899, 12, 30);

// Query shapes: the kind in the low byte, its parameters above it.
enum ShapeKind : std::uint64_t {
    SeekShape = 1,
    CountShape,
    FindShape,
    InsertShape,
    UpdateShape,
    ReloadShape,
    EraseShape
};

// Seeks, counts and finds follow the active order and range; the others
// address rows by their identity.
bool dependsOnOrder(std::uint64_t shape)
{
    const std::uint64_t kind = shape & 0xFF;
    return kind == SeekShape || kind == CountShape || kind == FindShape;
}

} // namespace

Table::Table() = default;

// Closing can throw, and an exception leaving a destructor would end the program, so it is
// swallowed here. Changes not yet posted are dropped by close(), not written.
Table::~Table()
{
    try {
        close();
    } catch (...) { }
}

void Table::setDatabaseName(const QString &folder)
{
    m_folder = folder;
}

void Table::setTableName(const QString &name)
{
    m_tableName = name;
}

// Days are counted from dayZero with the time of day as a fraction: 1 January 1900 at 12:00 is two
// days on and half a day, so 2.5.
double Table::toDays(const QDateTime &dateTime)
{
    const double days = static_cast<double>(dayZero.daysTo(dateTime.date()));
    return days + dateTime.time().msecsSinceStartOfDay() / 86400000.0;
}

QDateTime Table::fromDays(double days)
{
    // Rounding down, not towards zero, keeps the fraction positive for dates before day zero,
    // which matches toDays(): -0.25 splits into day -1 and 0.75, giving 29 December 1899 at 18:00.
    const double whole = std::floor(days);
    const auto msecs = static_cast<int>(std::llround((days - whole) * 86400000.0));
    return QDateTime(dayZero.addDays(static_cast<qint64>(whole)), QTime(0, 0).addMSecs(msecs));
}

void Table::checkActive() const
{
    if (m_state == State::Inactive)
        throw DatabaseError(
            QStringLiteral("Tabelle \"%1\": Operation bei geschlossener Datenmenge nicht ausführbar")
                .arg(m_tableName));
}

// Opens in steps that can fail and sets the state to Browse once they have passed. An exception
// from the steps in the try block releases the database again and leaves the table inactive. The
// table attaches itself after that block, so the failure path has nothing to detach. An open table
// is left as it is, with its position and range.
void Table::open()
{
    if (active())
        return;
    // The name may be given with or without its ending: "Medien.db" and "Medien" both look up
    // "Medien". m_tableName keeps the spelling it was given.
    QString name = m_tableName;
    if (name.endsWith(QLatin1String(".DB"), Qt::CaseInsensitive))
        name.chop(3);
    try {
        m_database = Database::open(m_folder);
        const TableDef *definition = m_database->tableDef(name);
        if (!definition)
            throw EngineError(
                ErrorCode::TableMissing, QStringLiteral("Tabelle \"%1.DB\" nicht gefunden.").arg(name));
        if (!m_database->sessionMayOpen(name))
            throw EngineError(ErrorCode::NotSufficientRights,
                QStringLiteral("Kein Passwort für Tabelle \"%1.DB\": unzureichende Zugriffsrechte.")
                    .arg(name));
        m_database->hold(m_exclusive);
        // A copy, taken with the quoted name before the steps below: configureOrder() and
        // selectList() both read these members.
        m_def = *definition;
        m_quotedName = quoted(m_def.name);
        m_autoField = -1;
        m_indexed.assign(static_cast<std::size_t>(m_def.fields.size()), false);
        for (int i = 0; i < m_def.fields.size(); ++i) {
            if (m_def.fields[i].type == FieldType::Auto)
                m_autoField = i;
        }
        for (const IndexDef &index : m_def.indexes) {
            for (const QString &field : index.fields)
                m_indexed[static_cast<std::size_t>(m_def.fieldIndex(field))] = true;
        }
        configureOrder();
        // selectList() hands back its stored text when there is one, so the text must be emptied
        // first or the columns of an earlier definition would be selected.
        m_selectList.clear();
        m_selectList = selectList();
    } catch (...) {
        m_database.reset();
        throw;
    }
    m_database->attach(this);
    // The counter is shared by all tables of the process, so each opening gets a number of its own
    // and a table closed and opened again can be told from its earlier opening. Zero stands for
    // closed.
    static std::atomic<std::uint64_t> opens { 0 };
    m_openSerial = ++opens;
    m_state = State::Browse;
    m_rangeLow.reset();
    m_rangeHigh.reset();
    m_countCache = -1;
    first();
}

// Drops pending changes without posting them, then takes the table apart in a fixed order.
// m_stream and m_shapes hold plain pointers to the statements in m_statements, so they go before
// the statements are handed over. The statements refer to the database's connection, so they go
// back to the database for later use before the table lets go of it.
void Table::close()
{
    if (!active())
        return;
    m_pending.clear();
    m_assigned.clear();
    m_stream = nullptr;
    m_shapes.clear();
    for (auto &[sql, statement] : m_statements)
        m_database->keepStatement(sql, std::move(statement));
    m_statements.clear();
    m_selectList.clear();
    m_database->detach(this);
    m_database.reset();
    m_state = State::Inactive;
    m_openSerial = 0;
    m_hasRow = false;
    m_bof = m_eof = true;
}

bool Table::canModify() const
{
    checkActive();
    return !m_database->isReadOnly();
}

const TableDef &Table::definition() const
{
    checkActive();
    return m_def;
}

int Table::fieldCount() const
{
    checkActive();
    return static_cast<int>(m_def.fields.size());
}

int Table::findField(const QString &name) const
{
    checkActive();
    return m_def.fieldIndex(name);
}

const FieldDef &Table::field(int i) const
{
    checkActive();
    return m_def.fields.at(i);
}

// On a closed table the name is just noted, and open() checks it. On an open one pending changes
// are posted or dropped first, then the order changes while the current row stays in the buffer,
// so the next move continues from that row's key in the new order. The range goes, because its
// values were meant for the fields of the old index.
void Table::setIndexName(const QString &indexName)
{
    if (!active()) {
        m_indexName = indexName;
        return;
    }
    checkBrowseMode();
    const QString previous = m_indexName;
    m_indexName = indexName;
    try {
        configureOrder();
    } catch (...) {
        // configureOrder() throws on a missing index before it touches the order, so putting the
        // name back is enough to make name and order agree again.
        m_indexName = previous;
        configureOrder();
        throw;
    }
    m_rangeLow.reset();
    m_rangeHigh.reset();
    m_countCache = -1;
    m_stream = nullptr;
}

// Turns the index name into field positions plus a flag for each saying whether it compares by the
// German collation. An index other than the primary one must be both in the definition and in the
// database itself. On a new order the shapes that depend on it are forgotten, but their statements
// stay in m_statements, so switching back finds them again by their SQL text.
void Table::configureOrder()
{
    const IndexDef *index = m_def.index(m_indexName);
    if (!index || (!index->primary && !m_database->hasIndex(m_def.name, index->name)))
        throw EngineError(ErrorCode::IndexMissing,
            QStringLiteral("Index \"%1\" der Tabelle \"%2.DB\" nicht gefunden.").arg(m_indexName, m_def.name),
            QString(), m_def.name);
    std::vector<int> fields;
    std::vector<bool> folded;
    for (const QString &field : index->fields) {
        const int position = m_def.fieldIndex(field);
        fields.push_back(position);
        folded.push_back(index->caseInsensitive && isTextType(m_def.fields[position].type));
    }
    // Model routines select the primary index before every look-up: the
    // statements stay as long as the order does, and writes never depend
    // on it.
    if (fields == m_orderFields && folded == m_orderFolded)
        return;
    m_orderFields = std::move(fields);
    m_orderFolded = std::move(folded);
    std::erase_if(m_shapes, [](const auto &entry) { return dependsOnOrder(entry.first); });
}

// Finds a statement by its SQL text: first among this table's own, then among those the database
// kept from an earlier close, and prepares a new one last. One found in this table is reset and
// its bindings are cleared, which ends a read still running on it. The map holds pointers, so the
// returned reference stays good until close() empties the map.
sqlite::Statement &Table::statement(const QString &sql)
{
    auto it = m_statements.find(sql);
    if (it == m_statements.end()) {
        std::unique_ptr<sqlite::Statement> kept = m_database->takeStatement(sql);
        if (!kept)
            kept = std::make_unique<sqlite::Statement>(m_database->connection(), sql);
        it = m_statements.emplace(sql, std::move(kept)).first;
    } else
        it->second->reset();
    return *it->second;
}

// Finds a statement by a number, so that frequent calls neither build SQL text nor compare it;
// build runs the first time a shape is met. Whatever changes the text must therefore be part of
// the shape, or the shape must be erased when it changes, as configureOrder() does. Otherwise a
// statement with the wrong columns or parameters would be reused.
template<typename Build> sqlite::Statement &Table::shaped(std::uint64_t shape, Build build)
{
    if (const auto it = m_shapes.find(shape); it != m_shapes.end()) {
        it->second->reset();
        return *it->second;
    }
    sqlite::Statement &stmt = statement(build());
    m_shapes.emplace(shape, &stmt);
    return stmt;
}

namespace {

// Codes how many values each bound has, since that decides the text of the condition; the values
// themselves are bound. A missing bound is 0 and an empty one 1, so a low key of two values and a
// high key of one give 3 and 2, or 0x20300. The cap keeps each count within five bits, clear of
// the flags from bit 24 on.
std::uint64_t rangeShape(const std::optional<QVariantList> &low, const std::optional<QVariantList> &high)
{
    const std::uint64_t l = low ? std::min<qsizetype>(low->size(), 30) + 1 : 0;
    const std::uint64_t h = high ? std::min<qsizetype>(high->size(), 30) + 1 : 0;
    return (l << 8) | (h << 16);
}

} // namespace

// An unfinished SELECT keeps its read transaction open, so resetting the statements lets go of the
// file. The row buffer is untouched and the next move seeks from its key, so the position
// survives.
void Table::suspend()
{
    for (auto &[sql, statement] : m_statements)
        statement->reset();
    m_stream = nullptr;
}

// The row id comes first and the fields follow in the order of the definition. readRow() counts on
// this: field i is column i + 1.
QString Table::selectList() const
{
    if (!m_selectList.isEmpty())
        return m_selectList;
    QString list = QStringLiteral("rowid");
    for (const FieldDef &field : m_def.fields)
        list += QStringLiteral(", ") + quoted(field.name);
    return QStringLiteral("SELECT ") + list + QStringLiteral(" FROM ") + m_quotedName;
}

// Conditions and ORDER BY both take their columns from here, so they compare by the same
// collation. If they differed, a seek from the current key could skip rows or return some twice.
QString Table::orderColumn(int orderIndex) const
{
    QString column = quoted(m_def.fields[m_orderFields[static_cast<std::size_t>(orderIndex)]].name);
    if (m_orderFolded[static_cast<std::size_t>(orderIndex)])
        column += QStringLiteral(" COLLATE ") + QLatin1String(germanCollationName);
    return column;
}

// Compares row values, which go field by field: with a low key of (1, 5) the row (2, 0) is inside,
// because 2 already exceeds 1. A key shorter than the index compares just its leading fields, so a
// high key of (3) takes in the rows whose first field is 3, whatever follows. Values beyond the
// index's fields are ignored, and an empty key sets no limit.
QString Table::rangeCondition() const
{
    QStringList parts;
    auto bound = [&](const QVariantList &key, const char *op) {
        const int n = std::min<int>(static_cast<int>(key.size()), static_cast<int>(m_orderFields.size()));
        if (n == 0)
            return;
        QStringList columns;
        for (int i = 0; i < n; ++i)
            columns.append(orderColumn(i));
        parts.append(QStringLiteral("(%1) %2 (%3)")
                         .arg(columns.join(QStringLiteral(", ")), QLatin1String(op), placeholders(n)));
    };
    if (m_rangeLow)
        bound(*m_rangeLow, ">=");
    if (m_rangeHigh)
        bound(*m_rangeHigh, "<=");
    return parts.join(QStringLiteral(" AND "));
}

// Must bind in the order in which rangeCondition() wrote the placeholders, low key before high
// key, with the same limit on the number of values. Returns the next free parameter, where the
// caller goes on with its own values.
int Table::bindRange(sqlite::Statement &statement, int parameter) const
{
    auto bindKey = [&](const QVariantList &key) {
        const int n = std::min<int>(static_cast<int>(key.size()), static_cast<int>(m_orderFields.size()));
        for (int i = 0; i < n; ++i)
            bindValue(statement, parameter++, m_orderFields[static_cast<std::size_t>(i)], key[i]);
    };
    if (m_rangeLow)
        bindKey(*m_rangeLow);
    if (m_rangeHigh)
        bindKey(*m_rangeHigh);
    return parameter;
}

// For values that come from a caller, such as search keys and range limits. They take the same
// conversion as field values, so they compare with the column in its own storage class, and they
// can throw like a field value that does not fit.
void Table::bindValue(sqlite::Statement &statement, int parameter, int field, const QVariant &value) const
{
    bindNormalised(statement, parameter, field, normalised(field, value));
}

// Binds one value and, when written is given, records the same value as a cell of that row, so a
// row just written can become the current one without a SELECT. The blank value of an index field
// is put in before either happens, so file and buffer get the same. Texts and blobs go one after
// another into the row's shared bytes, and the cell notes offset and length.
void Table::bindNormalised(
    sqlite::Statement &statement, int parameter, int field, const QVariant &value, Row *written) const
{
    const QVariant stored = storedValue(field, value);
    const FieldType type = m_def.fields[field].type;
    Cell *cell = written ? &written->cells[static_cast<std::size_t>(field)] : nullptr;
    // Each kind is bound as the storage class of its column, so the file
    // keeps the value as bound and the written row can be kept as it is.
    const auto keepBytes = [&](int cellType, const QByteArray &bytes) {
        if (!cell)
            return;
        cell->type = cellType;
        cell->offset = static_cast<std::uint32_t>(written->bytes.size());
        cell->length = static_cast<std::uint32_t>(bytes.size());
        written->bytes.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    };
    if (stored.isNull()) {
        statement.bindNull(parameter);
        if (cell)
            cell->type = SQLITE_NULL;
    } else if (isTextType(type)) {
        const QByteArray utf8 = stored.toString().toUtf8();
        // Bound with a copy: the byte array is gone when this method returns, before the statement
        // runs.
        statement.bind(parameter, utf8, false);
        keepBytes(SQLITE_TEXT, utf8);
    } else if (isIntegerType(type)) {
        const auto number = static_cast<std::int64_t>(stored.toLongLong());
        statement.bind(parameter, number);
        if (cell) {
            cell->type = SQLITE_INTEGER;
            cell->integer = number;
        }
    } else if (isRealType(type)) {
        const double number = stored.toDouble();
        statement.bind(parameter, number);
        if (cell) {
            // SQLite keeps a NaN as NULL.
            cell->type = std::isnan(number) ? SQLITE_NULL : SQLITE_FLOAT;
            cell->number = number;
        }
    } else {
        const QByteArray bytes = stored.toByteArray();
        statement.bind(parameter, bytes, true);
        keepBytes(SQLITE_BLOB, bytes);
    }
}

// Binds the index fields of the buffered row and then its row id, the order in which seek() lists
// its key columns. The cells are bound as they were read, without normalising, so that the
// comparison starts at exactly the stored key. Since it reads m_row, a failed seek or a delete
// must leave that buffer alone.
int Table::bindCurrentKey(sqlite::Statement &statement, int parameter) const
{
    for (const int field : m_orderFields) {
        const Cell &cell = m_row.cells[static_cast<std::size_t>(field)];
        switch (cell.type) {
        case SQLITE_INTEGER:
            statement.bind(parameter++, cell.integer);
            break;
        case SQLITE_FLOAT:
            statement.bind(parameter++, cell.number);
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB:
            statement.bind(parameter++, QByteArray(m_row.bytes.data() + cell.offset, cell.length),
                cell.type == SQLITE_BLOB);
            break;
        default:
            bindValue(statement, parameter++, field, QVariant());
            break;
        }
    }
    statement.bind(parameter++, m_row.rowid);
    return parameter;
}

// Copies the statement's row into the buffer. The copy is needed because SQLite's column bytes are
// valid only until the statement steps or is reset. The stamp records the state of the database
// the row belongs to; writeRow() compares it before trusting the buffer as the stored row.
void Table::readRow(sqlite::Statement &statement)
{
    const int n = static_cast<int>(m_def.fields.size());
    m_row.stamp = m_database->changeStamp();
    m_row.rowid = statement.columnInt(0);
    m_row.cells.resize(static_cast<std::size_t>(n));
    m_row.bytes.clear();
    for (int i = 0; i < n; ++i) {
        Cell &cell = m_row.cells[static_cast<std::size_t>(i)];
        cell.type = statement.columnType(i + 1);
        switch (cell.type) {
        case SQLITE_INTEGER:
            cell.integer = statement.columnInt(i + 1);
            break;
        case SQLITE_FLOAT:
            cell.number = statement.columnDouble(i + 1);
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const std::string_view bytes = statement.columnBytes(i + 1);
            cell.offset = static_cast<std::uint32_t>(m_row.bytes.size());
            cell.length = static_cast<std::uint32_t>(bytes.size());
            m_row.bytes.append(bytes);
            break;
        }
        default:
            break;
        }
    }
    m_hasRow = true;
}

// Reads the first row in the given direction, from the end of the range or from just past the
// current row. The row id closes the key as a tie-breaker: with two rows of key 5 and row ids 3
// and 8, the one after (5, 3) is (5, 8), where the key alone would skip it. On success the
// statement stays open for stepStream(). When there is no row it returns false and leaves the
// buffer and m_hasRow unchanged, which next(), prior() and remove() rely on.
bool Table::seek(Direction direction, bool fromCurrent)
{
    const bool forward = direction == Direction::Forward;
    // The flags for direction and starting point sit above the range's bits: forward from the
    // current row without a range is 0x03000001.
    const std::uint64_t shape = SeekShape | rangeShape(m_rangeLow, m_rangeHigh)
        | (std::uint64_t(forward) << 24) | (std::uint64_t(fromCurrent) << 25);
    sqlite::Statement &stream = shaped(shape, [&] {
        QStringList conditions;
        const QString range = rangeCondition();
        if (!range.isEmpty())
            conditions.append(range);
        QStringList keyColumns;
        QStringList order;
        for (int i = 0; i < static_cast<int>(m_orderFields.size()); ++i) {
            keyColumns.append(orderColumn(i));
            order.append(orderColumn(i) + (forward ? QString() : QStringLiteral(" DESC")));
        }
        keyColumns.append(QStringLiteral("rowid"));
        order.append(forward ? QStringLiteral("rowid") : QStringLiteral("rowid DESC"));
        if (fromCurrent) {
            conditions.append(QStringLiteral("(%1) %2 (%3)")
                                  .arg(keyColumns.join(QStringLiteral(", ")),
                                      forward ? QStringLiteral(">") : QStringLiteral("<"),
                                      placeholders(static_cast<int>(keyColumns.size()))));
        }
        QString sql = selectList();
        if (!conditions.isEmpty())
            sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
        sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
        return sql;
    });
    // The range's placeholders come before those of the current key in the text, so they are bound
    // first.
    int parameter = bindRange(stream, 1);
    if (fromCurrent)
        bindCurrentKey(stream, parameter);
    if (!stepNamed(stream)) {
        stream.reset();
        m_stream = nullptr;
        return false;
    }
    readRow(stream);
    m_stream = &stream;
    m_streamDirection = direction;
    m_streamStamp = m_database->changeStamp();
    return true;
}

bool Table::stepStream()
{
    // Keep reading the open statement while nothing has changed; after any
    // write continue from the current row's key instead.
    if (m_stream && m_streamStamp == m_database->changeStamp()) {
        if (stepNamed(*m_stream)) {
            readRow(*m_stream);
            return true;
        }
        m_stream->reset();
        m_stream = nullptr;
        return false;
    }
    return false;
}

void Table::setEmpty()
{
    m_hasRow = false;
    m_bof = m_eof = true;
    m_row.cells.assign(m_def.fields.size(), Cell { SQLITE_NULL });
    m_row.bytes.clear();
    m_row.rowid = 0;
}

// Runs before moves, searches and changes of order or range. An edit with at least one assigned
// field is posted, an untouched one is dropped. If post() throws, the caller's move does not take
// place and the edit is already cancelled.
void Table::checkBrowseMode()
{
    if (m_state == State::Edit || m_state == State::Insert) {
        if (modified())
            post();
        else
            cancel();
    }
}

void Table::first()
{
    checkActive();
    checkBrowseMode();
    if (seek(Direction::Forward, false)) {
        // The first row counts as the beginning at once, while the end is reported after next()
        // has failed to find a row. last() mirrors this, so a loop running until the end must
        // start from first().
        m_bof = true;
        m_eof = false;
    } else {
        setEmpty();
    }
}

void Table::last()
{
    checkActive();
    checkBrowseMode();
    if (seek(Direction::Backward, false)) {
        m_bof = false;
        m_eof = true;
    } else {
        setEmpty();
    }
}

void Table::next()
{
    checkActive();
    checkBrowseMode();
    if (!m_hasRow) {
        m_eof = true;
        return;
    }
    // The open SELECT serves if it runs forward and nothing was written since. After first() on an
    // unchanged table the rows thus come from one query. After last(), a search or a write the row
    // is sought by key. At the end the last row stays in the buffer, with just the flag set.
    const bool moved
        = (m_stream && m_streamDirection == Direction::Forward && m_streamStamp == m_database->changeStamp())
        ? stepStream()
        : seek(Direction::Forward, true);
    if (moved) {
        m_bof = false;
        m_eof = false;
    } else {
        m_eof = true;
    }
}

void Table::prior()
{
    checkActive();
    checkBrowseMode();
    if (!m_hasRow) {
        m_bof = true;
        return;
    }
    const bool moved
        = (m_stream && m_streamDirection == Direction::Backward && m_streamStamp == m_database->changeStamp())
        ? stepStream()
        : seek(Direction::Backward, true);
    if (moved) {
        m_bof = false;
        m_eof = false;
    } else {
        m_bof = true;
    }
}

bool Table::isEmpty() const
{
    return const_cast<Table *>(this)->recordCount() == 0;
}

// Counts the rows inside the range and keeps the number until the change stamp moves. Setting or
// lifting a range, changing the index and opening put -1 in the cache, because the stamp does not
// notice those. A row being appended is not counted before it is posted.
std::int64_t Table::recordCount()
{
    checkActive();
    if (m_countCache >= 0 && m_countStamp == m_database->changeStamp())
        return m_countCache;
    sqlite::Statement &count = shaped(CountShape | rangeShape(m_rangeLow, m_rangeHigh), [&] {
        QString sql = QStringLiteral("SELECT count(*) FROM ") + m_quotedName;
        const QString range = rangeCondition();
        if (!range.isEmpty())
            sql += QStringLiteral(" WHERE ") + range;
        return sql;
    });
    bindRange(count, 1);
    m_countCache = stepNamed(count) ? count.columnInt(0) : 0;
    count.reset();
    m_countStamp = m_database->changeStamp();
    return m_countCache;
}

// Looks for the first row in index order that equals the given leading fields, or, when not exact,
// lies at or after them, within the range. An empty key sets no condition and finds the first row.
// When nothing is found, row, flags and open SELECT stay as they were. On success the open SELECT
// is dropped, since it stands at another row, and the next move continues from the found key.
bool Table::seekKey(const QVariantList &key, bool exact)
{
    const int n = std::min<int>(static_cast<int>(key.size()), static_cast<int>(m_orderFields.size()));
    // An exact search on two fields without a range gives 0x05000003: the kind 3, the flag at bit
    // 24 and the number of fields from bit 25 on.
    const std::uint64_t shape = FindShape | rangeShape(m_rangeLow, m_rangeHigh) | (std::uint64_t(exact) << 24)
        | (std::uint64_t(n) << 25);
    sqlite::Statement &find = shaped(shape, [&] {
        QStringList conditions;
        const QString range = rangeCondition();
        if (!range.isEmpty())
            conditions.append(range);
        QStringList columns;
        QStringList order;
        for (int i = 0; i < static_cast<int>(m_orderFields.size()); ++i) {
            if (i < n)
                columns.append(orderColumn(i));
            order.append(orderColumn(i));
        }
        order.append(QStringLiteral("rowid"));
        if (n > 0) {
            // Two fields give one equality each, joined by AND; the nearest search compares them
            // as one row value instead, so that later fields matter just where earlier ones are
            // equal.
            if (exact)
                conditions.append(columns.join(QStringLiteral(" = ? AND ")) + QStringLiteral(" = ?"));
            else
                conditions.append(
                    QStringLiteral("(%1) >= (%2)").arg(columns.join(QStringLiteral(", ")), placeholders(n)));
        }
        QString sql = selectList();
        if (!conditions.isEmpty())
            sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
        sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", ")) + QStringLiteral(" LIMIT 1");
        return sql;
    });
    int parameter = bindRange(find, 1);
    for (int i = 0; i < n; ++i)
        bindValue(find, parameter++, m_orderFields[static_cast<std::size_t>(i)], key[i]);
    const bool found = stepNamed(find);
    if (found) {
        readRow(find);
        m_bof = m_eof = false;
        m_stream = nullptr;
    }
    find.reset();
    return found;
}

bool Table::findKey(const QVariantList &key)
{
    checkActive();
    checkBrowseMode();
    // No stored text is longer than its field: such a key names no row,
    // where cut to the field it would name another one.
    const int n = std::min<int>(static_cast<int>(key.size()), static_cast<int>(m_orderFields.size()));
    for (int i = 0; i < n; ++i) {
        const FieldDef &field = m_def.fields[m_orderFields[static_cast<std::size_t>(i)]];
        if (field.type == FieldType::Alpha && !key[i].isNull() && key[i].toString().size() > field.size)
            return false;
    }
    return seekKey(key, true);
}

// A key beyond the last row ends on that last row with the end flag set; in an empty table or
// range this leaves no row. Unlike in findKey(), a text longer than its field is cut by the
// normalising and the search goes on with the rest.
void Table::findNearest(const QVariantList &key)
{
    checkActive();
    checkBrowseMode();
    if (!seekKey(key, false))
        last();
}

void Table::setRange(const QVariantList &low, const QVariantList &high)
{
    checkActive();
    checkBrowseMode();
    m_rangeLow = low;
    m_rangeHigh = high;
    m_countCache = -1;
    first();
}

// The current row stays. The open SELECT was limited to the old range, so it is dropped and the
// next move seeks by key in the whole table. If the range was empty there is no row to continue
// from, and first(), last() or a search has to fetch one.
void Table::cancelRange()
{
    checkActive();
    checkBrowseMode();
    m_rangeLow.reset();
    m_rangeHigh.reset();
    m_countCache = -1;
    m_stream = nullptr;
}

void Table::checkWritable() const
{
    if (m_database->refusesWrites())
        throw EngineError(ErrorCode::ReadOnly,
            causeMessage(ErrorCode::ReadOnly, m_def.name, m_database->writeRefusal()), {}, m_def.name,
            m_database->writeRefusal());
}

void Table::edit()
{
    checkActive();
    if (m_state == State::Edit || m_state == State::Insert)
        return;
    checkWritable();
    // With no current row there is nothing to edit, so a new row is begun instead; the caller then
    // finds the table in Insert state, not Edit.
    if (!m_hasRow) {
        append();
        return;
    }
    m_pending.assign(m_def.fields.size(), QVariant());
    m_assigned.assign(m_def.fields.size(), false);
    m_state = State::Edit;
}

void Table::append()
{
    checkActive();
    checkBrowseMode();
    checkWritable();
    m_pending.assign(m_def.fields.size(), QVariant());
    m_assigned.assign(m_def.fields.size(), false);
    m_state = State::Insert;
}

bool Table::modified() const
{
    for (const bool assigned : m_assigned) {
        if (assigned)
            return true;
    }
    return false;
}

// The row buffer is not touched by edits, so dropping the pending values brings the former row
// back, after an append as well.
void Table::cancel()
{
    checkActive();
    m_pending.clear();
    m_assigned.clear();
    m_state = State::Browse;
}

// Writes the pending values and returns the row id of the row. rowKept tells post() whether m_row
// already holds the row as stored; if not, post() reads it back by that id. An edit without
// assigned fields runs no UPDATE and returns the current id.
std::int64_t Table::writeRow(bool &rowKept)
{
    rowKept = false;
    auto &connection = m_database->connection();
    const int n = static_cast<int>(m_def.fields.size());
    // Pending values were normalised when they were set.
    std::vector<int> &fields = m_writeFields;
    fields.clear();
    if (m_state == State::Insert) {
        for (int i = 0; i < n; ++i) {
            // An unassigned auto field is left out so that SQLite hands out the number. The other
            // fields are all listed, with NULL or the blank index value where nothing was
            // assigned.
            if (i == m_autoField && !m_assigned[static_cast<std::size_t>(i)])
                continue;
            fields.push_back(i);
        }
        // The number of fields is enough to name the statement, because just the auto field can be
        // missing. A table of six fields with the counter left to SQLite gives 5, so the shape
        // 0x504.
        sqlite::Statement &insert = shaped(InsertShape | (std::uint64_t(fields.size()) << 8), [&] {
            QStringList columns;
            for (const int i : fields)
                columns.append(quoted(m_def.fields[i].name));
            return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(m_quotedName, columns.join(QStringLiteral(", ")),
                    placeholders(static_cast<int>(fields.size())));
        });
        // The new row is every bound value and the row id: kept as bound,
        // it needs no reading back.
        Row &written = m_written;
        written.cells.assign(static_cast<std::size_t>(n), Cell { SQLITE_NULL });
        written.bytes.clear();
        int parameter = 1;
        for (const int i : fields)
            bindNormalised(insert, parameter++, i, m_pending[static_cast<std::size_t>(i)], &written);
        insert.run();
        insert.reset();
        const std::int64_t rowid = connection.lastInsertRowid();
        // The row id is the counter's value and the auto field ends at 2147483647. A row beyond
        // that is already in the table at this point, so it is deleted again before the error is
        // raised.
        if (m_autoField >= 0 && rowid > std::numeric_limits<std::int32_t>::max()) {
            connection.exec(QStringLiteral("DELETE FROM %1 WHERE rowid = %2").arg(m_quotedName).arg(rowid));
            throw EngineError(ErrorCode::OutOfRange,
                QStringLiteral("Zählerfeld der Tabelle \"%1.DB\" ist erschöpft.").arg(m_def.name));
        }
        written.rowid = rowid;
        if (m_autoField >= 0) {
            Cell &autoCell = written.cells[static_cast<std::size_t>(m_autoField)];
            autoCell.type = SQLITE_INTEGER;
            autoCell.integer = rowid;
        }
        // Swapping hands the old row's buffers to m_written, where the next write uses them again.
        // The stamp that comes along is out of date, and post() sets it anew.
        std::swap(m_row, written);
        m_hasRow = true;
        rowKept = true;
        return rowid;
    }
    for (int i = 0; i < n; ++i) {
        if (m_assigned[static_cast<std::size_t>(i)])
            fields.push_back(i);
    }
    if (fields.empty())
        return m_row.rowid;
    // The row as read plus the changes is the row as stored, while nothing
    // was written since it was read, here or by another program (which the
    // exclusive hold keeps out), and it keeps its identity.
    const bool keep = m_hasRow && m_row.stamp == m_database->changeStamp() && m_database->heldExclusively()
        && !(m_autoField >= 0 && m_assigned[static_cast<std::size_t>(m_autoField)]);
    Row &written = m_written;
    if (keep) {
        written.cells.assign(static_cast<std::size_t>(n), Cell { SQLITE_NULL });
        written.bytes.clear();
    }
    // One bit for each assigned field names the UPDATE, as another set of fields needs another
    // text: fields 0 and 2 give the mask 5 and the shape 0x505. The mask is shifted past the kind
    // byte, which leaves it 56 bits.
    std::uint64_t mask = 0;
    for (const int i : fields)
        mask |= std::uint64_t(1) << i;
    const auto build = [&] {
        QStringList assignments;
        for (const int i : fields)
            assignments.append(quoted(m_def.fields[i].name) + QStringLiteral(" = ?"));
        return QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?")
            .arg(m_quotedName, assignments.join(QStringLiteral(", ")));
    };
    // Tables of the catalogue have far fewer than 56 fields; a wider one
    // still works, through its SQL text.
    sqlite::Statement &update = n <= 56 ? shaped(UpdateShape | (mask << 8), build) : statement(build());
    int parameter = 1;
    for (const int i : fields)
        bindNormalised(
            update, parameter++, i, m_pending[static_cast<std::size_t>(i)], keep ? &written : nullptr);
    update.bind(parameter, m_row.rowid);
    update.run();
    update.reset();
    // The row id matched no row, so the row has gone since it was read. Without this check the
    // change would be lost without a word.
    if (connection.changes() == 0)
        throw EngineError(ErrorCode::RecordDeleted,
            QStringLiteral("Datensatz der Tabelle \"%1.DB\" wurde gelöscht.").arg(m_def.name));
    if (keep) {
        // Unassigned fields come over from the old row, with new offsets because the bytes are
        // packed afresh. If the old bytes are "AnnaBerlin" and the first field becomes "Eva", the
        // new bytes start with "Eva" and "Berlin" moves from offset 4 to 3.
        for (int i = 0; i < n; ++i) {
            if (m_assigned[static_cast<std::size_t>(i)])
                continue;
            const Cell &old = m_row.cells[static_cast<std::size_t>(i)];
            Cell &cell = written.cells[static_cast<std::size_t>(i)];
            cell = old;
            if (old.type == SQLITE_TEXT || old.type == SQLITE_BLOB) {
                cell.offset = static_cast<std::uint32_t>(written.bytes.size());
                written.bytes.append(m_row.bytes, old.offset, old.length);
            }
        }
        written.rowid = m_row.rowid;
        std::swap(m_row, written);
        rowKept = true;
        return m_row.rowid;
    }
    // A changed auto field moves the row's identity with it.
    if (m_autoField >= 0 && m_assigned[static_cast<std::size_t>(m_autoField)])
        return m_pending[static_cast<std::size_t>(m_autoField)].toLongLong();
    return m_row.rowid;
}

bool Table::stepNamed(sqlite::Statement &statement) const
{
    // A damaged page met while reading is this table's damage, told with
    // its name (the table error's dialog fills its "Tabelle:" line).
    try {
        return statement.step();
    } catch (const EngineError &error) {
        throw failureOfTable(error);
    }
}

// Adds the table's name to an error that came from the connection, which knows no tables, and
// builds the message again with it. Code, cause and detail stay the same, so callers can still
// tell the errors apart.
EngineError Table::failureOfTable(const EngineError &error) const
{
    // The table's own failures (a deleted row, an exhausted counter) name it already.
    if (error.code() == ErrorCode::RecordDeleted || error.code() == ErrorCode::OutOfRange)
        return error;
    return EngineError(error.code(), causeMessage(error.code(), m_def.name, error.cause()), error.detail(),
        m_def.name, error.cause());
}

void Table::post()
{
    checkActive();
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    std::int64_t rowid = 0;
    bool rowKept = false;
    // A refused write leaves the table as it was before the edit or append
    // began: nothing stays pending that a later move or close could write
    // outside the caller's transaction.
    try {
        rowid = writeRow(rowKept);
    } catch (const EngineError &error) {
        cancel();
        throw failureOfTable(error);
    } catch (...) {
        cancel();
        throw;
    }
    // The order matters: the change is noted first, then the buffered row takes the new stamp.
    // With the old stamp the next edit of this row could not keep it and would have to read it
    // back. The new stamp also makes the record count out of date.
    m_database->noteChange();
    m_row.stamp = m_database->changeStamp();
    m_pending.clear();
    m_assigned.clear();
    m_state = State::Browse;
    m_stream = nullptr;
    if (!rowKept) {
        sqlite::Statement &reload
            = shaped(ReloadShape, [&] { return selectList() + QStringLiteral(" WHERE rowid = ?"); });
        reload.bind(1, rowid);
        if (stepNamed(reload))
            readRow(reload);
        reload.reset();
    }
    // The posted row stays current even if its new key lies elsewhere in the order or outside the
    // range; the next move starts from that key. The hook comes last, when the table is back in
    // Browse state with the stored row in its buffer.
    m_bof = m_eof = false;
    doAfterPost();
}

// In Insert state this just gives up the new row, and an open edit is dropped before its row is
// deleted. Afterwards the row that followed becomes current, or, if the last one was deleted, the
// one before it with the end flag set.
void Table::remove()
{
    checkActive();
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    checkWritable();
    if (m_state == State::Edit)
        cancel();
    if (!m_hasRow)
        throw DatabaseError(QStringLiteral("Tabelle \"%1\": Löschen in einer leeren Datenmenge nicht möglich")
                                .arg(m_tableName));
    sqlite::Statement &erase = shaped(
        EraseShape, [&] { return QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(m_quotedName); });
    erase.bind(1, m_row.rowid);
    try {
        erase.run();
    } catch (const EngineError &error) {
        erase.reset();
        throw failureOfTable(error);
    }
    erase.reset();
    m_database->noteChange();
    m_stream = nullptr;
    // The deleted row's key is still in the buffer: continue from it.
    if (seek(Direction::Forward, true)) {
        m_bof = m_eof = false;
    } else if (seek(Direction::Backward, true)) {
        m_bof = false;
        m_eof = true;
    } else {
        setEmpty();
    }
}

// Gives the new value of a field assigned in the current edit, or null when the buffered row is to
// be read. An assigned blank gives a pointer to a null value, so a field that was cleared is not
// mistaken for an untouched one.
const QVariant *Table::pending(int i) const
{
    if ((m_state == State::Edit || m_state == State::Insert) && m_assigned[static_cast<std::size_t>(i)])
        return &m_pending[static_cast<std::size_t>(i)];
    return nullptr;
}

QVariant Table::cellValue(int i) const
{
    // During an append m_row still holds the row that was current before, kept for cancel().
    // Unassigned fields of the new row must read as blank, not show that row's values.
    if (m_state == State::Insert || !m_hasRow)
        return {};
    const Cell &cell = m_row.cells[static_cast<std::size_t>(i)];
    const FieldType type = m_def.fields[i].type;
    switch (cell.type) {
    case SQLITE_INTEGER:
        if (type == FieldType::Logical)
            return QVariant(cell.integer != 0);
        if (isRealType(type))
            return QVariant(static_cast<double>(cell.integer));
        return QVariant(static_cast<qlonglong>(cell.integer));
    case SQLITE_FLOAT:
        return QVariant(cell.number);
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(m_row.bytes.data() + cell.offset, cell.length));
    case SQLITE_BLOB:
        return QVariant(QByteArray(m_row.bytes.data() + cell.offset, cell.length));
    default:
        return {};
    }
}

QVariant Table::value(int i) const
{
    checkActive();
    if (const QVariant *p = pending(i))
        return *p;
    return cellValue(i);
}

bool Table::isNull(int i) const
{
    checkActive();
    if (const QVariant *p = pending(i))
        return p->isNull();
    if (m_state == State::Insert || !m_hasRow)
        return true;
    return m_row.cells[static_cast<std::size_t>(i)].type == SQLITE_NULL;
}

// The usual cases are read straight from the cell, without making a QVariant. Real numbers are
// rounded, halves away from zero, so 2.5 gives 3 and -2.5 gives -3. A blank field gives 0, so
// callers who must tell the two apart have to ask isNull(). Texts and pending values take the way
// through value().
std::int64_t Table::asInteger(int i) const
{
    checkActive();
    if (!pending(i) && m_state != State::Insert && m_hasRow) {
        const Cell &cell = m_row.cells[static_cast<std::size_t>(i)];
        if (cell.type == SQLITE_INTEGER)
            return cell.integer;
        if (cell.type == SQLITE_FLOAT)
            return std::llround(cell.number);
        if (cell.type == SQLITE_NULL)
            return 0;
    }
    const QVariant v = value(i);
    if (v.typeId() == QMetaType::Double)
        return std::llround(v.toDouble());
    return v.toLongLong();
}

double Table::asFloat(int i) const
{
    checkActive();
    if (!pending(i) && m_state != State::Insert && m_hasRow) {
        const Cell &cell = m_row.cells[static_cast<std::size_t>(i)];
        if (cell.type == SQLITE_FLOAT)
            return cell.number;
        if (cell.type == SQLITE_INTEGER)
            return static_cast<double>(cell.integer);
        if (cell.type == SQLITE_NULL)
            return 0;
    }
    return value(i).toDouble();
}

// Goes through the rounding of asInteger(), so a real number of 0.4 counts as false.
bool Table::asBoolean(int i) const
{
    return asInteger(i) != 0;
}

QString Table::asString(int i) const
{
    checkActive();
    if (!pending(i) && m_state != State::Insert && m_hasRow) {
        const Cell &cell = m_row.cells[static_cast<std::size_t>(i)];
        if (cell.type == SQLITE_TEXT)
            return QString::fromUtf8(m_row.bytes.data() + cell.offset, cell.length);
        if (cell.type == SQLITE_NULL)
            return {};
    }
    return textOfValue(value(i));
}

QString textOfValue(const QVariant &v)
{
    if (v.isNull())
        return {};
    // Formats with a decimal comma and up to 15 digits, then strips the grouping dots: 1234.5
    // becomes "1.234,5" and then "1234,5".
    if (v.typeId() == QMetaType::Double)
        return QLocale(QLocale::German, QLocale::Germany)
            .toString(v.toDouble(), 'g', 15)
            .remove(QLatin1Char('.'));
    return v.toString();
}

QByteArray Table::asBytes(int i) const
{
    checkActive();
    const QVariant v = value(i);
    if (v.typeId() == QMetaType::QString)
        return v.toString().toUtf8();
    return v.toByteArray();
}

QDateTime Table::asDateTime(int i) const
{
    // The test must come first: asFloat() reads a blank as 0, which would turn into 30 December
    // 1899.
    if (isNull(i))
        return {};
    return fromDays(asFloat(i));
}

// Brings a value into the form its field type is stored in, for assigned values as well as for
// search keys and range limits. A null comes back as an empty QVariant whatever the type. Whole
// number fields check their limits here, so a search key of 40000 for a Short field throws an
// error instead of just not being found.
QVariant Table::normalised(int i, const QVariant &value) const
{
    if (value.isNull())
        return {};
    const FieldDef &field = m_def.fields[i];
    switch (field.type) {
    case FieldType::Alpha: {
        QString text = value.toString();
        // Reached by search keys and range limits, as setValue() refuses longer texts before it
        // comes here. Sizes count UTF-16 units, so a cut can fall between the two halves of a
        // character; the lone first half is then removed as well.
        if (text.size() > field.size) {
            text.truncate(field.size);
            if (!text.isEmpty() && text.back().isHighSurrogate())
                text.chop(1);
        }
        return text;
    }
    case FieldType::Memo:
    case FieldType::FormattedMemo:
        return value.toString();
    case FieldType::Logical:
        return QVariant(static_cast<qlonglong>(value.toBool() ? 1 : 0));
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::Auto: {
        bool ok = false;
        const qlonglong n
            = value.typeId() == QMetaType::Double ? std::llround(value.toDouble()) : value.toLongLong(&ok);
        // Rounding a double gives no sign of failure, so NaN and infinity are caught here by
        // looking at the double itself.
        if (value.typeId() == QMetaType::Double)
            ok = std::isfinite(value.toDouble());
        if (!ok)
            throw DatabaseError(QStringLiteral("'%1' ist kein gültiger Integerwert für das Feld \"%2\".")
                                    .arg(value.toString(), field.name));
        const qlonglong low = field.type == FieldType::Short ? -32768
            : field.type == FieldType::Auto                  ? 0
                                                             : std::numeric_limits<std::int32_t>::min();
        const qlonglong high
            = field.type == FieldType::Short ? 32767 : std::numeric_limits<std::int32_t>::max();
        if (n < low || n > high)
            throw EngineError(ErrorCode::OutOfRange,
                QStringLiteral("Wert %1 außerhalb des gültigen Bereichs (%2 bis %3) für das Feld "
                               "\"%4\".")
                    .arg(n)
                    .arg(low)
                    .arg(high)
                    .arg(field.name));
        return QVariant(n);
    }
    case FieldType::Number:
        return QVariant(value.toDouble());
    case FieldType::Timestamp:
        if (value.typeId() == QMetaType::QDateTime)
            return QVariant(toDays(value.toDateTime()));
        if (value.typeId() == QMetaType::QDate)
            return QVariant(toDays(QDateTime(value.toDate(), QTime(0, 0))));
        return QVariant(value.toDouble());
    case FieldType::Binary:
    case FieldType::Graphic:
        return QVariant(value.toByteArray());
    }
    return value;
}

// Applied when a value is bound, not when it is set: an index field assigned null reads as null
// until the post and as its zero value afterwards. Search keys take the same path, so a null key
// for a Long field looks for 0 and finds the rows stored that way.
QVariant Table::storedValue(int i, const QVariant &value) const
{
    // Index fields are never left blank in the file: a blank key is its
    // zero value, as every reader sees it, so that orders and key look-ups
    // agree with what the fields read.
    if (!value.isNull() || !m_indexed[static_cast<std::size_t>(i)])
        return value;
    const FieldType type = m_def.fields[i].type;
    if (isTextType(type))
        return QVariant(QString(QLatin1String("")));
    if (isIntegerType(type))
        return QVariant(qlonglong(0));
    if (isRealType(type))
        return QVariant(0.0);
    return QVariant(QByteArray(""));
}

void Table::checkEditing(int) const
{
    if (m_state != State::Edit && m_state != State::Insert)
        throw DatabaseError(
            QStringLiteral("Tabelle \"%1\": Datenmenge ist nicht im Bearbeitungs- oder Einfügemodus")
                .arg(m_tableName));
}

void Table::setValue(int i, const QVariant &value)
{
    checkActive();
    checkEditing(i);
    // A text longer than its field is refused, never cut: nothing a window
    // accepted may be lost on its way into the file.
    if (!value.isNull()) {
        const FieldDef &field = m_def.fields[i];
        if (field.type == FieldType::Alpha && value.toString().size() > field.size)
            throw EngineError(ErrorCode::OutOfRange,
                QStringLiteral("Der Text für das Feld \"%1\" ist länger als %2 Zeichen.")
                    .arg(field.name)
                    .arg(field.size));
    }
    // Normalising can throw, and it does so before either member changes, so a refused value
    // leaves the field's earlier pending value and its mark as they were. Assigning null marks the
    // field too, which is how a field is cleared.
    m_pending[static_cast<std::size_t>(i)] = normalised(i, value);
    m_assigned[static_cast<std::size_t>(i)] = true;
}

// Gives 0 when there is no row. During an append it is still the id of the row that was current
// before, as the new row gets its own when it is written.
std::int64_t Table::rowId() const
{
    checkActive();
    return m_hasRow ? m_row.rowid : 0;
}

} // namespace engine
