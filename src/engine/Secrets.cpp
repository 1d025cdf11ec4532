/*
 * Keeps named secrets as salt and hash rows in a table of the catalogue, which the first write
 * creates. Both queries go through readSecret, so a missing table, row or hash all read as no
 * secret. A write checks permission, works inside one transaction and raises the change stamp
 * last.
 */
#include "Secrets.h"

#include "Database.h"
#include "EngineError.h"
#include "Session.h"
#include "Sqlite.h"

#include <QCryptographicHash>

namespace engine {

namespace {

const QString kTable = QStringLiteral("tvx_secrets");

bool tableExists(Database &database)
{
    sqlite::Statement query(database.connection(),
        QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"));
    query.bind(1, kTable.toUtf8(), false);
    return query.step();
}

bool readSecret(Database &database, const QString &name, QByteArray &salt, QByteArray &hash)
{
    // Preparing the SELECT would fail in a catalogue where no secret was ever set, since SQLite
    // resolves table names at that point.
    if (!tableExists(database))
        return false;
    sqlite::Statement query(database.connection(),
        QStringLiteral("SELECT salt, hash FROM ") + sqlite::quoted(kTable)
            + QStringLiteral(" WHERE name = ?"));
    query.bind(1, name.toUtf8(), false);
    if (!query.step())
        return false;
    const std::string_view s = query.columnBytes(0);
    const std::string_view h = query.columnBytes(1);
    // Copied with explicit sizes, so the bytes outlive the query and zero bytes within them are
    // kept.
    salt = QByteArray(s.data(), qsizetype(s.size()));
    hash = QByteArray(h.data(), qsizetype(h.size()));
    return !hash.isEmpty();
}

} // namespace

void setSecret(Database &database, const QString &name, const QString &text)
{
    if (database.isReadOnly())
        throw EngineError(ErrorCode::ReadOnly, causeMessage(ErrorCode::ReadOnly, {}, database.writeRefusal()),
            {}, {}, database.writeRefusal());
    // Rolls back on an exception, including the table's creation; inside an outer transaction, the
    // work becomes durable only with that one's commit.
    Transaction transaction(database);
    database.connection().exec(QStringLiteral("CREATE TABLE IF NOT EXISTS ") + sqlite::quoted(kTable)
        + QStringLiteral(" (name TEXT PRIMARY KEY, salt BLOB NOT NULL, hash BLOB NOT NULL)"));
    if (text.isEmpty()) {
        sqlite::Statement remove(database.connection(),
            QStringLiteral("DELETE FROM ") + sqlite::quoted(kTable) + QStringLiteral(" WHERE name = ?"));
        remove.bind(1, name.toUtf8(), false);
        remove.run();
    } else {
        // Each store takes a new salt, and the primary key on name makes the insert replace the
        // earlier row.
        const QByteArray salt = Session::newSalt();
        sqlite::Statement store(database.connection(),
            QStringLiteral("INSERT OR REPLACE INTO ") + sqlite::quoted(kTable)
                + QStringLiteral(" (name, salt, hash) VALUES (?, ?, ?)"));
        store.bind(1, name.toUtf8(), false);
        store.bind(2, salt, true);
        store.bind(3, Session::hashPassword(text, salt), true);
        store.run();
    }
    transaction.commit();
    // Reached only when the commit did not throw.
    database.noteChange();
}

bool hasSecret(Database &database, const QString &name)
{
    QByteArray salt, hash;
    return readSecret(database, name, salt, hash);
}

// Hashes the given text with the stored salt and compares the results. Without a stored secret
// even an empty text gives false, so hasSecret is needed to tell that from a mismatch.
bool secretMatches(Database &database, const QString &name, const QString &text)
{
    QByteArray salt, hash;
    if (!readSecret(database, name, salt, hash))
        return false;
    return Session::hashPassword(text, salt) == hash;
}

} // namespace engine
