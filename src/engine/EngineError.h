#pragma once

#include <QString>

#include <stdexcept>

namespace engine {

// A failure of the data layer that is not an engine error as such: an
// operation on a closed table, a write outside edit mode, a value that does
// not fit its field.
class DatabaseError : public std::runtime_error
{
public:
    explicit DatabaseError(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// An error reported by the engine, with the numeric code callers classify
// (lock conflicts, damaged files, key violations ...).
class EngineError : public DatabaseError
{
public:
    EngineError(int code, const QString &message);
    int code() const { return m_code; }

private:
    int m_code;
};

// The codes the rest of the program relies on. Their values follow the
// database engine the catalogue format was designed for, so stored
// messages and callers' classifications keep their meaning.
namespace ErrorCode {
constexpr int Damaged = 9997; // the catalogue file is not a valid database
constexpr int TableCorrupt = 10028; // a table's stored definition is unreadable
constexpr int KeyViolation = 9729; // a duplicate key in a unique index
constexpr int TableBusy = 10243; // another program holds the database
constexpr int FileLocked = 10245; // the file is locked for the moment
constexpr int NotSufficientRights = 10498; // a protected table without its password
constexpr int IndexMissing = 10767; // an index named by the caller does not exist
constexpr int ReadOnly = 10763; // the catalogue file cannot be written
constexpr int TableMissing = 10024; // no such table
constexpr int TableExists = 13059; // a table of that name exists already
constexpr int IndexOutOfDate = 12034; // an index disagrees with its table
constexpr int OutOfRange = 15361; // a value outside its field's range
constexpr int RecordDeleted = 8708; // the row was deleted by another cursor
constexpr int General = 8449; // any other failure of the underlying store
} // namespace ErrorCode

} // namespace engine
