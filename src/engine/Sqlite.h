#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine::sqlite {

// One SQLite connection. Errors become EngineError with a classified code.
class Connection
{
public:
    Connection(const QString &file, bool readOnly, bool create);
    ~Connection();
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    sqlite3 *handle() const { return m_db; }
    void exec(const char *sql);
    void exec(const QString &sql);
    std::int64_t lastInsertRowid() const;
    int changes() const;
    // False once SQLite has ended a transaction on its own, as it may after
    // a full disk or an I/O error.
    bool inTransaction() const;
    // Throws the EngineError that matches the connection's last error.
    [[noreturn]] void fail(int rc, const QString &context = {}) const;

private:
    sqlite3 *m_db = nullptr;
};

// One prepared statement, reset and rebound for every use.
class Statement
{
public:
    Statement(Connection &connection, const QString &sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    void reset();
    void bindNull(int i);
    void bind(int i, std::int64_t value);
    void bind(int i, double value);
    void bind(int i, const QByteArray &utf8OrBlob, bool blob);
    // Bound without a copy: the bytes must stay as they are until the
    // statement is reset.
    void bindKept(int i, const QByteArray &utf8OrBlob, bool blob);
    // True while a row is available.
    bool step();
    void run(); // step to completion, expecting no row

    int columnCount() const;
    int columnType(int i) const;
    std::int64_t columnInt(int i) const;
    double columnDouble(int i) const;
    std::string_view columnBytes(int i) const;

private:
    void bindBytes(int i, const QByteArray &bytes, bool blob, void (*lifetime)(void *));

    Connection &m_connection;
    sqlite3_stmt *m_stmt = nullptr;
};

// Quotes an identifier for SQL: names come from the schema, but quoting
// every one keeps names with blanks or dashes ("TVX2-Medien") intact.
QString quoted(const QString &identifier);

} // namespace engine::sqlite
