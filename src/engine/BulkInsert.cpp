#include "BulkInsert.h"

#include "EngineError.h"
#include "Sqlite.h"
#include "Table.h"

#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

namespace engine {

namespace {

bool isInteger(FieldType type)
{
    return type == FieldType::Short || type == FieldType::Long || type == FieldType::Auto;
}

// Rows written by one statement: the statement's own work (its cursors,
// the file's record of the highest number given) is done once for all of
// them, and the statement stays well inside SQLite's parameter limit.
constexpr int rowsPerStatement = 16;

} // namespace

BulkInsert::BulkInsert(Table &table)
    : m_database(table.database())
    , m_def(table.definition())
{
    if (m_database->isReadOnly())
        throw EngineError(ErrorCode::ReadOnly,
            causeMessage(ErrorCode::ReadOnly, m_def.name, m_database->writeRefusal()), {}, {},
            m_database->writeRefusal());
    const int n = int(m_def.fields.size());
    m_parameters.assign(std::size_t(n), 0);
    m_indexed.assign(std::size_t(n), false);
    m_set.assign(std::size_t(n), false);
    QStringList columns;
    for (int i = 0; i < n; ++i) {
        if (m_def.fields[i].type == FieldType::Auto) {
            m_autoField = i;
            continue;
        }
        columns.append(sqlite::quoted(m_def.fields[i].name));
        m_parameters[std::size_t(i)] = int(columns.size());
    }
    m_columns = int(columns.size());
    for (const IndexDef &index : m_def.indexes) {
        for (const QString &field : index.fields)
            m_indexed[std::size_t(m_def.fieldIndex(field))] = true;
    }
    m_columnList = columns.join(QStringLiteral(", "));
    m_statements.resize(std::size_t(rowsPerStatement) + 1);
}

BulkInsert::~BulkInsert()
{
    keepStatements();
}

QString BulkInsert::sqlFor(int rows) const
{
    QString marks = QStringLiteral("(");
    for (int i = 0; i < m_columns; ++i)
        marks += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    marks += QLatin1Char(')');
    QStringList values;
    for (int row = 0; row < rows; ++row)
        values.append(marks);
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
        .arg(sqlite::quoted(m_def.name), m_columnList, values.join(QStringLiteral(", ")));
}

void BulkInsert::keepStatements() noexcept
{
    // An import makes one writer for each medium: the next one takes these
    // statements instead of preparing them anew.
    for (std::size_t rows = 1; rows < m_statements.size(); ++rows) {
        if (!m_statements[rows])
            continue;
        try {
            m_database->keepStatement(sqlFor(int(rows)), std::move(m_statements[rows]));
        } catch (...) {
            // Not kept: finalised, and prepared again when asked for.
        }
    }
}

sqlite::Statement &BulkInsert::statementFor(int rows)
{
    std::unique_ptr<sqlite::Statement> &statement = m_statements[std::size_t(rows)];
    if (!statement) {
        const QString sql = sqlFor(rows);
        statement = m_database->takeStatement(sql);
        if (!statement)
            statement = std::make_unique<sqlite::Statement>(m_database->connection(), sql);
    }
    return *statement;
}

BulkInsert::Value *BulkInsert::currentRow()
{
    const std::size_t first = m_queued * std::size_t(m_columns);
    if (m_values.size() < first + std::size_t(m_columns))
        m_values.resize(first + std::size_t(m_columns));
    return m_values.data() + first;
}

BulkInsert::Value &BulkInsert::valueOf(int field)
{
    const int parameter = m_parameters.at(std::size_t(field));
    if (parameter == 0)
        throw std::logic_error("The auto field of a bulk insert is the file's.");
    m_set[std::size_t(field)] = true;
    return currentRow()[parameter - 1];
}

void BulkInsert::refuseKind(int field) const
{
    throw std::logic_error(QStringLiteral("A bulk insert cannot convert this value for the field \"%1\".")
                               .arg(m_def.fields[field].name)
                               .toStdString());
}

void BulkInsert::setInteger(int field, std::int64_t value)
{
    const FieldDef &def = m_def.fields[field];
    if (def.type == FieldType::Logical) {
        Value &v = valueOf(field);
        v.kind = Value::Kind::Integer;
        v.integer = value != 0 ? 1 : 0;
    } else if (isRealType(def.type)) {
        Value &v = valueOf(field);
        v.kind = Value::Kind::Real;
        v.real = double(value);
    } else if (isInteger(def.type)) {
        const std::int64_t low
            = def.type == FieldType::Short ? -32768 : std::numeric_limits<std::int32_t>::min();
        const std::int64_t high
            = def.type == FieldType::Short ? 32767 : std::numeric_limits<std::int32_t>::max();
        if (value < low || value > high)
            throw EngineError(ErrorCode::OutOfRange,
                QStringLiteral("Wert %1 außerhalb des gültigen Bereichs (%2 bis %3) für das Feld "
                               "\"%4\".")
                    .arg(value)
                    .arg(low)
                    .arg(high)
                    .arg(def.name));
        Value &v = valueOf(field);
        v.kind = Value::Kind::Integer;
        v.integer = value;
    } else {
        refuseKind(field);
    }
}

void BulkInsert::setNumber(int field, double value)
{
    const FieldDef &def = m_def.fields[field];
    if (isRealType(def.type)) {
        Value &v = valueOf(field);
        v.kind = Value::Kind::Real;
        v.real = value;
    } else if (isInteger(def.type)) {
        if (!std::isfinite(value))
            throw DatabaseError(QStringLiteral("'%1' ist kein gültiger Integerwert für das Feld \"%2\".")
                                    .arg(QVariant(value).toString(), def.name));
        setInteger(field, std::int64_t(std::llround(value)));
    } else {
        refuseKind(field);
    }
}

void BulkInsert::setText(int field, const QString &text)
{
    const FieldDef &def = m_def.fields[field];
    if (!isTextType(def.type))
        refuseKind(field);
    // Refused, never cut, as setValue does.
    if (def.type == FieldType::Alpha && text.size() > def.size)
        throw EngineError(ErrorCode::OutOfRange,
            QStringLiteral("Der Text für das Feld \"%1\" ist länger als %2 Zeichen.")
                .arg(def.name)
                .arg(def.size));
    Value &v = valueOf(field);
    v.kind = Value::Kind::Text;
    v.bytes = text.toUtf8();
}

void BulkInsert::queue()
{
    Value *row = currentRow();
    // An unset field is null, but an index field's blank is its zero value.
    for (int i = 0; i < int(m_def.fields.size()); ++i) {
        if (i == m_autoField || m_set[std::size_t(i)])
            continue;
        Value &v = row[m_parameters[std::size_t(i)] - 1];
        const FieldType type = m_def.fields[i].type;
        v.bytes.clear();
        if (!m_indexed[std::size_t(i)]) {
            v.kind = Value::Kind::Null;
        } else if (isTextType(type)) {
            v.kind = Value::Kind::Text;
        } else if (isInteger(type) || type == FieldType::Logical) {
            v.kind = Value::Kind::Integer;
            v.integer = 0;
        } else if (isRealType(type)) {
            v.kind = Value::Kind::Real;
            v.real = 0;
        } else {
            v.kind = Value::Kind::Blob;
        }
    }
    ++m_queued;
    std::fill(m_set.begin(), m_set.end(), false);
}

void BulkInsert::write(std::size_t firstRow, int rows, std::vector<std::int64_t> &identities)
{
    sqlite::Statement &statement = statementFor(rows);
    struct Reset
    {
        sqlite::Statement &statement;
        // The texts are bound where they lie: no statement may keep them
        // once the queue lets them go.
        ~Reset() { statement.reset(); }
    } reset { statement };
    const Value *v = m_values.data() + firstRow * std::size_t(m_columns);
    const int parameters = rows * m_columns;
    for (int parameter = 1; parameter <= parameters; ++parameter, ++v) {
        switch (v->kind) {
        case Value::Kind::Null:
            // Every parameter is null after a reset.
            break;
        case Value::Kind::Integer:
            statement.bind(parameter, v->integer);
            break;
        case Value::Kind::Real:
            statement.bind(parameter, v->real);
            break;
        case Value::Kind::Text:
            statement.bindKept(parameter, v->bytes, false);
            break;
        case Value::Kind::Blob:
            statement.bindKept(parameter, v->bytes, true);
            break;
        }
    }
    try {
        statement.run();
    } catch (const EngineError &error) {
        // Worded as a refused post of the table is, so the import says why.
        throw EngineError(error.code(), causeMessage(error.code(), m_def.name, error.cause()), error.detail(),
            {}, error.cause());
    }
    // The rows of one statement get consecutive numbers, the last one the
    // file reports.
    auto &connection = m_database->connection();
    const std::int64_t last = connection.lastInsertRowid();
    const std::int64_t first = last - rows + 1;
    if (m_autoField >= 0 && last > std::numeric_limits<std::int32_t>::max()) {
        // Refused as a whole: the statement's rows go again.
        connection.exec(
            QStringLiteral("DELETE FROM %1 WHERE rowid >= %2").arg(sqlite::quoted(m_def.name)).arg(first));
        throw EngineError(ErrorCode::OutOfRange,
            QStringLiteral("Zählerfeld der Tabelle \"%1.DB\" ist erschöpft.").arg(m_def.name));
    }
    for (std::int64_t identity = first; identity <= last; ++identity)
        identities.push_back(identity);
}

std::vector<std::int64_t> BulkInsert::flush()
{
    struct Clear
    {
        BulkInsert &bulk;
        ~Clear() { bulk.m_queued = 0; }
    } clearing { *this };
    const std::size_t count = m_queued;
    std::vector<std::int64_t> identities;
    if (count == 0)
        return identities;
    identities.reserve(count);
    // One statement changes all or nothing by itself; several are one
    // change, so that a refusal in a later one takes the earlier ones back.
    std::optional<Transaction> several;
    if (count > std::size_t(rowsPerStatement))
        several.emplace(*m_database);
    for (std::size_t row = 0; row < count; row += rowsPerStatement) {
        const int rows = int(std::min<std::size_t>(rowsPerStatement, count - row));
        write(row, rows, identities);
    }
    if (several)
        several->commit();
    m_database->noteChange();
    return identities;
}

void BulkInsert::discard() noexcept
{
    m_queued = 0;
    std::fill(m_set.begin(), m_set.end(), false);
}

std::int64_t BulkInsert::insert()
{
    // Only this row is written, also when rows were queued and not flushed:
    // it moves to the front.
    if (m_queued > 0) {
        Value *row = currentRow();
        std::move(row, row + m_columns, m_values.data());
        m_queued = 0;
    }
    queue();
    return flush().front();
}

BulkWriteScope::BulkWriteScope(Database &database)
    : m_database(database)
{
    m_database.connection().exec("PRAGMA cache_spill=OFF");
}

BulkWriteScope::~BulkWriteScope()
{
    try {
        m_database.connection().exec("PRAGMA cache_spill=ON");
    } catch (...) {
        // Only spilling stays off: nothing is lost by it.
    }
}

} // namespace engine
