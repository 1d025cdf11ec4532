#pragma once

#include "FileErrors.h"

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
// (lock conflicts, damaged files, key violations ...). The message is the
// German text the user reads; what SQLite said stays in the detail, for
// the debug log only. A failure of one table's read or write names it. A
// file that cannot be written keeps the cause in the file errors' terms,
// so that a caller naming the table again says the same cause.
class EngineError : public DatabaseError
{
public:
    EngineError(int code, const QString &message, const QString &detail = {}, const QString &table = {},
        FileCause cause = FileCause::None);
    int code() const { return m_code; }
    QString detail() const { return m_detail; }
    QString table() const { return m_table; }
    FileCause cause() const { return m_cause; }

private:
    int m_code;
    QString m_detail;
    QString m_table;
    FileCause m_cause;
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
constexpr int WriteFailed = 8450; // reading or writing the file failed (an I/O error)
constexpr int DiskFull = 9475; // no space left for the catalogue file
constexpr int Refused = 9733; // the file refused the change, though no key is duplicated
} // namespace ErrorCode

// The German message of a cause the store reports (the codes above that a
// failed SQLite call can give): naming the table when one is given, else
// the database. A file that cannot be written (ReadOnly, DiskFull,
// WriteFailed) is said with the file errors' cause; without one, the
// code's own (a write-protected file, a full disk, a failed device).
QString causeMessage(int code, const QString &table = {}, FileCause cause = FileCause::None);

// The cause a code stands for, where it is a file's (None otherwise).
FileCause fileCauseOfCode(int code);

} // namespace engine
