#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>

namespace engine {

// The engine session of the program: the table passwords it was given and
// its private folder. Passwords live only in memory; the catalogue stores a
// salted hash of each.
class Session
{
public:
    static Session &instance();

    void addPassword(const QString &password);
    void removePassword(const QString &password);
    void removeAllPasswords();
    // True when one of the held passwords matches the stored hash.
    bool holdsPasswordFor(const QByteArray &salt, const QByteArray &hash) const;

    // A private folder for the session's temporary files, made on first use
    // with mkdtemp inside the user's temporary folder.
    QString privateDir();
    // Names of private folders start with this, followed by the process id.
    static constexpr const char *privateDirPrefix = "tvx2-session-";
    // Removes the private folders in tempFolder left by this user's
    // processes that are gone; made on first use of privateDir too.
    static void removeAbandonedPrivateDirs(const QString &tempFolder);
    // Removes the private folder and its contents; a later call makes a new one.
    void clearPrivateDir();
    // Accepted for compatibility with the stored settings; nothing uses it.
    void setNetDir(const QString &folder) { m_netDir = folder; }
    QString netDir() const { return m_netDir; }

    static QByteArray newSalt();
    static QByteArray hashPassword(const QString &password, const QByteArray &salt);

private:
    Session() = default;
    static QByteArray fingerprint(const QString &password);

    // The table reader checks from its own thread.
    mutable QMutex m_lock;
    QStringList m_passwords;
    QList<QByteArray> m_fingerprints; // one per held password, same order
    // Stored hashes already matched, with a fingerprint of the password that
    // matched. They outlive the password's removal, so that a database
    // closed and opened again (or switched to and back) does not pay the
    // slow hash again; a match still needs that password to be held.
    mutable QHash<QByteArray, QByteArray> m_matched;
    QString m_privateDir;
    QString m_netDir;
};

} // namespace engine
