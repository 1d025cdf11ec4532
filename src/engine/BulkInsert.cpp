#include "BulkInsert.h"

#include "EngineError.h"
#include "Sqlite.h"
#include "Table.h"

#include <QStringList>
#include <QVariant>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace engine {

namespace {

bool isText(FieldType type)
{
    return type == FieldType::Alpha || type == FieldType::Memo || type == FieldType::FormattedMemo;
}

bool isInteger(FieldType type)
{
    return type == FieldType::Short || type == FieldType::Long || type == FieldType::Auto;
}

bool isReal(FieldType type)
{
    return type == FieldType::Number || type == FieldType::Timestamp;
}

} // namespace

BulkInsert::BulkInsert(Table &table)
    : m_database(table.database())
    , m_def(table.definition())
{
    if (m_database->isReadOnly())
        throw EngineError(ErrorCode::ReadOnly,
            QStringLiteral("Tabelle \"%1.DB\" kann nicht geändert werden: die Datei ist "
                           "schreibgeschützt.")
                .arg(m_def.name));
    const int n = int(m_def.fields.size());
    m_parameters.assign(std::size_t(n), 0);
    m_indexed.assign(std::size_t(n), false);
    m_set.assign(std::size_t(n), false);
    QStringList columns;
    QStringList marks;
    for (int i = 0; i < n; ++i) {
        if (m_def.fields[i].type == FieldType::Auto) {
            m_autoField = i;
            continue;
        }
        columns.append(sqlite::quoted(m_def.fields[i].name));
        marks.append(QStringLiteral("?"));
        m_parameters[std::size_t(i)] = int(columns.size());
    }
    for (const IndexDef &index : m_def.indexes) {
        for (const QString &field : index.fields)
            m_indexed[std::size_t(m_def.fieldIndex(field))] = true;
    }
    m_sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(sqlite::quoted(m_def.name), columns.join(QStringLiteral(", ")),
                    marks.join(QStringLiteral(", ")));
    // An import makes one for each medium: the statement of the last one
    // is taken again instead of being prepared anew.
    m_insert = m_database->takeStatement(m_sql);
    if (!m_insert)
        m_insert = std::make_unique<sqlite::Statement>(m_database->connection(), m_sql);
}

BulkInsert::~BulkInsert()
{
    m_insert->reset();
    m_database->keepStatement(m_sql, std::move(m_insert));
}

int BulkInsert::parameterOf(int field)
{
    const int parameter = m_parameters.at(std::size_t(field));
    if (parameter == 0)
        throw std::logic_error("The auto field of a bulk insert is the file's.");
    m_set[std::size_t(field)] = true;
    return parameter;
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
    const int parameter = parameterOf(field);
    if (def.type == FieldType::Logical) {
        m_insert->bind(parameter, std::int64_t(value != 0 ? 1 : 0));
    } else if (isReal(def.type)) {
        m_insert->bind(parameter, double(value));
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
        m_insert->bind(parameter, value);
    } else {
        refuseKind(field);
    }
}

void BulkInsert::setNumber(int field, double value)
{
    const FieldDef &def = m_def.fields[field];
    const int parameter = parameterOf(field);
    if (isReal(def.type)) {
        m_insert->bind(parameter, value);
    } else if (isInteger(def.type)) {
        if (!std::isfinite(value))
            throw DatabaseError(QStringLiteral("'%1' ist kein gültiger Integerwert für das Feld \"%2\".")
                                    .arg(QVariant(value).toString(), def.name));
        m_set[std::size_t(field)] = false;
        setInteger(field, std::int64_t(std::llround(value)));
    } else {
        refuseKind(field);
    }
}

void BulkInsert::setText(int field, const QString &text)
{
    const FieldDef &def = m_def.fields[field];
    if (!isText(def.type))
        refuseKind(field);
    // Refused, never cut, as setValue does.
    if (def.type == FieldType::Alpha && text.size() > def.size)
        throw EngineError(ErrorCode::OutOfRange,
            QStringLiteral("Der Text für das Feld \"%1\" ist länger als %2 Zeichen.")
                .arg(def.name)
                .arg(def.size));
    m_insert->bind(parameterOf(field), text.toUtf8(), false);
}

void BulkInsert::clear()
{
    m_insert->reset();
    m_set.assign(m_set.size(), false);
}

std::int64_t BulkInsert::insert()
{
    struct Clear
    {
        BulkInsert &bulk;
        ~Clear() { bulk.clear(); }
    } clearing { *this };
    // An unset field is null, but an index field's blank is its zero value.
    for (int i = 0; i < int(m_def.fields.size()); ++i) {
        if (i == m_autoField || m_set[std::size_t(i)])
            continue;
        const int parameter = m_parameters[std::size_t(i)];
        const FieldType type = m_def.fields[i].type;
        if (!m_indexed[std::size_t(i)])
            m_insert->bindNull(parameter);
        else if (isText(type))
            m_insert->bind(parameter, QByteArray(""), false);
        else if (isInteger(type) || type == FieldType::Logical)
            m_insert->bind(parameter, std::int64_t(0));
        else if (isReal(type))
            m_insert->bind(parameter, 0.0);
        else
            m_insert->bind(parameter, QByteArray(""), true);
    }
    try {
        m_insert->run();
    } catch (const EngineError &error) {
        // Worded as a refused post of the table is, so the import says why.
        throw EngineError(error.code(), causeMessage(error.code(), m_def.name), error.detail());
    }
    auto &connection = m_database->connection();
    const std::int64_t rowid = connection.lastInsertRowid();
    if (m_autoField >= 0 && rowid > std::numeric_limits<std::int32_t>::max()) {
        connection.exec(
            QStringLiteral("DELETE FROM %1 WHERE rowid = %2").arg(sqlite::quoted(m_def.name)).arg(rowid));
        throw EngineError(ErrorCode::OutOfRange,
            QStringLiteral("Zählerfeld der Tabelle \"%1.DB\" ist erschöpft.").arg(m_def.name));
    }
    m_database->noteChange();
    return rowid;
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
