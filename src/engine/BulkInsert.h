#pragma once

#include "Database.h"
#include "TableDefinition.h"

#include <QString>

#include <concepts>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Table;
namespace sqlite {
class Statement;
}

// Appends many rows to one table through one statement prepared once, as
// an import does: each row is what the table object's append, setValue and
// post would store (the same checks of ranges and text lengths, the same
// errors, unset index fields kept as their zero value, the auto field
// numbered by the file), without the cursor's work around each row (no
// pending values, no row kept for reading back, no statement looked up).
// The table object it is made from must stay open meanwhile; every other
// cursor sees the new rows when it next moves.
class BulkInsert
{
public:
    explicit BulkInsert(Table &table);
    ~BulkInsert();
    BulkInsert(const BulkInsert &) = delete;
    BulkInsert &operator=(const BulkInsert &) = delete;

    // The field's value of the next row, converted as setValue converts it.
    // Integers suit integer, logical and number fields, numbers integer
    // and number fields, texts text fields; the auto field is the file's.
    void setInteger(int field, std::int64_t value);
    void setNumber(int field, double value);
    void setText(int field, const QString &text);
    template<std::integral T> void setValue(int field, T value) { setInteger(field, std::int64_t(value)); }
    void setValue(int field, double value) { setNumber(field, value); }
    void setValue(int field, const QString &text) { setText(field, text); }

    // Writes the row and answers its identity (the auto field's value);
    // the next row starts with every field unset. A refused row is not
    // written, and the next one starts afresh as well.
    std::int64_t insert();

private:
    int parameterOf(int field);
    [[noreturn]] void refuseKind(int field) const;
    void clear();

    std::shared_ptr<Database> m_database;
    TableDef m_def;
    int m_autoField = -1;
    std::vector<int> m_parameters; // of each field; 0 for the auto field
    std::vector<bool> m_indexed;
    std::vector<bool> m_set;
    QString m_sql;
    std::unique_ptr<sqlite::Statement> m_insert;
};

// For one long transaction of many writes, as an import is: the changed
// pages stay in memory until the commit, instead of being written out
// (each time after making the journal durable) whenever the page cache
// fills, and written again when they change once more. Memory grows with
// the change; the usual spilling returns when the scope ends.
class BulkWriteScope
{
public:
    explicit BulkWriteScope(Database &database);
    ~BulkWriteScope();
    BulkWriteScope(const BulkWriteScope &) = delete;
    BulkWriteScope &operator=(const BulkWriteScope &) = delete;

private:
    Database &m_database;
};

} // namespace engine
