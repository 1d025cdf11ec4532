#pragma once

#include "Database.h"
#include "TableDefinition.h"

#include <QByteArray>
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

    // Keeps the row to be written by the next flush; the next row starts
    // with every field unset.
    void queue();
    // Writes the queued rows, several in one statement, all or none, and
    // answers their identities in the order they were queued. Refused, none
    // is written and the queue is empty all the same.
    std::vector<std::int64_t> flush();
    // Drops the queued rows and the values set for the next one.
    void discard() noexcept;

private:
    struct Value
    {
        enum class Kind : std::uint8_t { Null, Integer, Real, Text, Blob };
        Kind kind = Kind::Null;
        std::int64_t integer = 0;
        double real = 0;
        QByteArray bytes;
    };

    Value &valueOf(int field);
    Value *currentRow();
    [[noreturn]] void refuseKind(int field) const;
    QString sqlFor(int rows) const;
    sqlite::Statement &statementFor(int rows);
    void write(std::size_t firstRow, int rows, std::vector<std::int64_t> &identities);
    void keepStatements() noexcept;

    std::shared_ptr<Database> m_database;
    TableDef m_def;
    int m_autoField = -1;
    int m_columns = 0; // bound a row: every field but the auto field
    std::vector<int> m_parameters; // of each field, from 1; 0 for the auto field
    std::vector<bool> m_indexed;
    std::vector<bool> m_set;
    // The queued rows and, after them, the row being set: m_columns values
    // each, set in place and kept for their buffers after a flush.
    std::vector<Value> m_values;
    std::size_t m_queued = 0;
    QString m_columnList;
    std::vector<std::unique_ptr<sqlite::Statement>> m_statements; // of each row count, from 1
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
