#include "Session.h"

#include <QCryptographicHash>
#include <QDir>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <cerrno>
#include <cstdlib>
#include <signal.h>
#include <unistd.h>

namespace engine {

namespace {
// Enough rounds that a stolen catalogue file does not give its table
// passwords away cheaply, few enough that opening a database stays instant.
constexpr int hashRounds = 4096;
} // namespace

Session &Session::instance()
{
    static Session session;
    return session;
}

void Session::addPassword(const QString &password)
{
    QMutexLocker locker(&m_lock);
    if (!password.isEmpty() && !m_passwords.contains(password)) {
        m_passwords.append(password);
        m_fingerprints.append(fingerprint(password));
    }
}

void Session::removePassword(const QString &password)
{
    QMutexLocker locker(&m_lock);
    const qsizetype i = m_passwords.indexOf(password);
    if (i < 0)
        return;
    m_passwords.removeAt(i);
    m_fingerprints.removeAt(i);
}

void Session::removeAllPasswords()
{
    QMutexLocker locker(&m_lock);
    m_passwords.clear();
    m_fingerprints.clear();
}

QByteArray Session::fingerprint(const QString &password)
{
    // Only tells held passwords apart in memory; what is stored is the
    // salted hash.
    return QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256);
}

bool Session::holdsPasswordFor(const QByteArray &salt, const QByteArray &hash) const
{
    QMutexLocker locker(&m_lock);
    const QByteArray key = salt + hash;
    if (const auto it = m_matched.constFind(key); it != m_matched.constEnd() && m_fingerprints.contains(*it))
        return true;
    for (qsizetype i = 0; i < m_passwords.size(); ++i) {
        if (hashPassword(m_passwords.at(i), salt) == hash) {
            m_matched.insert(key, m_fingerprints.at(i));
            return true;
        }
    }
    return false;
}

void Session::removeAbandonedPrivateDirs(const QString &tempFolder)
{
    // A killed program cannot remove its folder; the next start does, for
    // this user's folders whose process is gone. A live process's folder,
    // or one whose owner cannot be told, stays.
    const QString prefix = QString::fromLatin1(privateDirPrefix);
    const QDir temp(tempFolder);
    const QFileInfoList entries = temp.entryInfoList(
        { prefix + QStringLiteral("*") }, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink() || entry.ownerId() != ::getuid())
            continue;
        bool ok = false;
        const long long pid
            = entry.fileName().mid(prefix.size()).section(QLatin1Char('-'), 0, 0).toLongLong(&ok);
        if (!ok || pid <= 0 || pid == ::getpid())
            continue;
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            QDir(entry.filePath()).removeRecursively();
    }
}

QString Session::privateDir()
{
    if (m_privateDir.isEmpty() || !QDir(m_privateDir).exists()) {
        const QString tempFolder = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
        removeAbandonedPrivateDirs(tempFolder);
        // The process id in the name tells a later start whether the
        // folder's owner is still running.
        QByteArray pattern
            = QDir(tempFolder)
                  .filePath(
                      QStringLiteral("%1%2-XXXXXX").arg(QLatin1String(privateDirPrefix)).arg(::getpid()))
                  .toLocal8Bit();
        if (::mkdtemp(pattern.data()))
            m_privateDir = QString::fromLocal8Bit(pattern) + QLatin1Char('/');
    }
    return m_privateDir;
}

void Session::clearPrivateDir()
{
    if (!m_privateDir.isEmpty())
        QDir(m_privateDir).removeRecursively();
    m_privateDir.clear();
}

QByteArray Session::newSalt()
{
    QByteArray salt(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), 4);
    return salt;
}

QByteArray Session::hashPassword(const QString &password, const QByteArray &salt)
{
    // Each round hashes the salt and the last digest; one hash object and
    // one digest buffer serve every round, so a round allocates nothing.
    QCryptographicHash round(QCryptographicHash::Sha256);
    QByteArray digest = salt + password.toUtf8();
    for (int i = 0; i < hashRounds; ++i) {
        round.reset();
        round.addData(salt);
        round.addData(digest);
        digest = round.result();
    }
    return digest;
}

} // namespace engine
