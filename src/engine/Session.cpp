#include "Session.h"

#include <QCryptographicHash>
#include <QDir>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <cstdlib>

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
    if (!password.isEmpty() && !m_passwords.contains(password))
        m_passwords.append(password);
}

void Session::removePassword(const QString &password)
{
    m_passwords.removeAll(password);
    m_matched.removeIf([&](const auto &entry) { return entry.value() == password; });
}

void Session::removeAllPasswords()
{
    m_passwords.clear();
    m_matched.clear();
}

bool Session::holdsPasswordFor(const QByteArray &salt, const QByteArray &hash) const
{
    const QByteArray key = salt + hash;
    if (const auto it = m_matched.constFind(key); it != m_matched.constEnd() && m_passwords.contains(*it))
        return true;
    for (const QString &password : m_passwords) {
        if (hashPassword(password, salt) == hash) {
            m_matched.insert(key, password);
            return true;
        }
    }
    return false;
}

QString Session::privateDir()
{
    if (m_privateDir.isEmpty() || !QDir(m_privateDir).exists()) {
        QByteArray pattern = QDir(QStandardPaths::writableLocation(QStandardPaths::TempLocation))
                                 .filePath(QStringLiteral("tvx2-session-XXXXXX"))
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
    QByteArray digest = salt + password.toUtf8();
    for (int i = 0; i < hashRounds; ++i)
        digest = QCryptographicHash::hash(salt + digest, QCryptographicHash::Sha256);
    return digest;
}

} // namespace engine
