#include "Sqlite.h"

#include "Collation.h"
#include "EngineError.h"

#include <sqlite3.h>

#include <cerrno>

namespace engine::sqlite {

namespace {

int collateGerman(void *, int na, const void *a, int nb, const void *b)
{
    return compareGerman(std::string_view(static_cast<const char *>(a), static_cast<std::size_t>(na)),
        std::string_view(static_cast<const char *>(b), static_cast<std::size_t>(nb)));
}

// The cause behind a failed call. SQLite reports a write beyond the
// process's file-size limit, and on some file systems a full disk, as a
// plain I/O error; the system's error number tells them apart.
int classify(int rc, int systemError)
{
    switch (rc & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return ErrorCode::FileLocked;
    case SQLITE_CORRUPT:
        // An index that lost or kept a row its table does not agree with:
        // the index check can build it again.
        if (rc == SQLITE_CORRUPT_INDEX)
            return ErrorCode::IndexOutOfDate;
        return ErrorCode::Damaged;
    case SQLITE_NOTADB:
        return ErrorCode::Damaged;
    case SQLITE_CONSTRAINT:
        // Only a unique index makes a duplicate key; a trigger, a check or
        // a foreign key refuses for other reasons.
        if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY
            || rc == SQLITE_CONSTRAINT_ROWID)
            return ErrorCode::KeyViolation;
        return ErrorCode::Refused;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return ErrorCode::ReadOnly;
    case SQLITE_FULL:
        return ErrorCode::DiskFull;
    case SQLITE_IOERR:
        if (systemError == ENOSPC || systemError == EFBIG || systemError == EDQUOT)
            return ErrorCode::DiskFull;
        return ErrorCode::WriteFailed;
    default:
        return ErrorCode::General;
    }
}

// The same cause in the file errors' terms, where it is a file's: a
// catalogue deleted while open is missing, not write-protected.
FileCause fileCause(int rc, int systemError)
{
    if (rc == SQLITE_READONLY_DBMOVED)
        return FileCause::Missing;
    switch (rc & 0xFF) {
    case SQLITE_READONLY:
    case SQLITE_PERM:
        if (systemError == EROFS || systemError == EACCES || systemError == EPERM)
            return FileCauseOfError(systemError);
        return FileCause::ReadOnlyFile;
    case SQLITE_FULL:
        return FileCause::DiskFull;
    case SQLITE_IOERR:
        if (FileCauseOfError(systemError) == FileCause::DiskFull)
            return FileCause::DiskFull;
        return FileCause::InputOutput;
    default:
        return FileCause::None;
    }
}

[[noreturn]] void raise(sqlite3 *db, int rc, const QString &detail)
{
    const int systemError = db ? sqlite3_system_errno(db) : 0;
    const int code = classify(rc, systemError);
    const FileCause cause = fileCause(rc, systemError);
    throw EngineError(code, causeMessage(code, {}, cause), detail, {}, cause);
}

} // namespace

Connection::Connection(const QString &file, bool readOnly, bool create)
{
    // Nothing here asks SQLite how much memory it holds; counting it would
    // take a lock around every allocation, thousands for an import's rows.
    // Only possible before SQLite starts, so asked before the first open.
    [[maybe_unused]] static const int memoryStatistics = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (create && !readOnly)
        flags |= SQLITE_OPEN_CREATE;
    flags |= SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(file.toUtf8().constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString detail = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString();
        const int systemError = m_db ? sqlite3_system_errno(m_db) : 0;
        const int code = classify(rc, systemError);
        const FileCause cause = fileCause(rc, systemError);
        sqlite3_close(m_db);
        m_db = nullptr;
        throw EngineError(code, causeMessage(code, {}, cause), detail, {}, cause);
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_create_collation(m_db, germanCollationName, SQLITE_UTF8, nullptr, collateGerman);
    // A second program holding the file briefly (a copy, a backup) should
    // not fail a post at once; anything longer is a lock conflict.
    sqlite3_busy_timeout(m_db, 2000);
}

Connection::~Connection()
{
    sqlite3_close_v2(m_db);
}

void Connection::exec(const char *sql)
{
    char *error = nullptr;
    const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        const QString detail = QString::fromUtf8(error ? error : "");
        sqlite3_free(error);
        raise(m_db, rc, detail);
    }
}

void Connection::exec(const QString &sql)
{
    exec(sql.toUtf8().constData());
}

std::int64_t Connection::lastInsertRowid() const
{
    return sqlite3_last_insert_rowid(m_db);
}

int Connection::changes() const
{
    return sqlite3_changes(m_db);
}

bool Connection::inTransaction() const
{
    return sqlite3_get_autocommit(m_db) == 0;
}

void Connection::fail(int rc, const QString &context) const
{
    QString detail = QString::fromUtf8(sqlite3_errmsg(m_db));
    if (!context.isEmpty())
        detail = context + QStringLiteral(": ") + detail;
    raise(m_db, rc, detail);
}

Statement::Statement(Connection &connection, const QString &sql)
    : m_connection(connection)
{
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v3(connection.handle(), text.constData(), static_cast<int>(text.size()),
        SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr);
    if (rc != SQLITE_OK)
        connection.fail(rc);
}

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

void Statement::reset()
{
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

void Statement::bindNull(int i)
{
    sqlite3_bind_null(m_stmt, i);
}

void Statement::bind(int i, std::int64_t value)
{
    sqlite3_bind_int64(m_stmt, i, value);
}

void Statement::bind(int i, double value)
{
    sqlite3_bind_double(m_stmt, i, value);
}

void Statement::bindBytes(int i, const QByteArray &bytes, bool blob, void (*lifetime)(void *))
{
    // SQLite binds NULL for a null data pointer even with size 0: an empty
    // text or blob must stay empty, not become NULL.
    static const char empty = 0;
    const char *data = bytes.isEmpty() ? &empty : bytes.constData();
    const auto size = static_cast<sqlite3_uint64>(bytes.size());
    if (blob)
        sqlite3_bind_blob64(m_stmt, i, data, size, lifetime);
    else
        sqlite3_bind_text64(m_stmt, i, data, size, lifetime, SQLITE_UTF8);
}

void Statement::bind(int i, const QByteArray &bytes, bool blob)
{
    bindBytes(i, bytes, blob, SQLITE_TRANSIENT);
}

void Statement::bindKept(int i, const QByteArray &bytes, bool blob)
{
    bindBytes(i, bytes, blob, SQLITE_STATIC);
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    sqlite3_reset(m_stmt);
    m_connection.fail(rc);
}

void Statement::run()
{
    while (step()) { }
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

int Statement::columnType(int i) const
{
    return sqlite3_column_type(m_stmt, i);
}

std::int64_t Statement::columnInt(int i) const
{
    return sqlite3_column_int64(m_stmt, i);
}

double Statement::columnDouble(int i) const
{
    return sqlite3_column_double(m_stmt, i);
}

std::string_view Statement::columnBytes(int i) const
{
    const void *data = sqlite3_column_blob(m_stmt, i);
    const int size = sqlite3_column_bytes(m_stmt, i);
    return { static_cast<const char *>(data), static_cast<std::size_t>(size) };
}

QString quoted(const QString &identifier)
{
    QString result = identifier;
    result.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + result + QLatin1Char('"');
}

} // namespace engine::sqlite
