#include "SingleInstanceChannel.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr quint32 messageMagic = 0x54565831; // "TVX1"
constexpr quint32 maxMessageSize = 256 * 1024;
constexpr char receipt = 0x06;
constexpr int connectTimeoutMs = 1000;
constexpr int receiptTimeoutMs = 5000;

QString channelFolder()
{
    // The runtime folder belongs to the user alone. Without one the socket goes
    // to the temporary folder, its name holding the user id and its access
    // limited to the user.
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (!runtime.isEmpty())
            return runtime;
    }
    return QDir::tempPath();
}

// Holds an exclusive lock on a file beside the socket while one copy finds
// out whether another runs, so two copies started at once cannot both
// decide to be the first.
class StartLock
{
public:
    explicit StartLock(const QString &path)
    {
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd < 0)
            return;
        QElapsedTimer waited;
        waited.start();
        while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            if (waited.elapsed() > receiptTimeoutMs)
                return; // go on without the lock rather than never start
            QThread::msleep(10);
        }
        m_locked = true;
    }
    ~StartLock()
    {
        if (m_locked)
            ::flock(m_fd, LOCK_UN);
        if (m_fd >= 0)
            ::close(m_fd);
    }
    StartLock(const StartLock &) = delete;
    StartLock &operator=(const StartLock &) = delete;

private:
    int m_fd = -1;
    bool m_locked = false;
};

} // namespace

SingleInstanceChannel::SingleInstanceChannel(const QString &title, QObject *parent)
    : QObject(parent)
{
    // The title may hold any character; the socket name must not.
    const QByteArray hash
        = QCryptographicHash::hash(title.toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
    m_socketPath
        = channelFolder() + QStringLiteral("/tramvex-%1-%2").arg(::geteuid()).arg(QString::fromLatin1(hash));
}

SingleInstanceChannel::~SingleInstanceChannel()
{
    close();
}

SingleInstanceChannel::Outcome SingleInstanceChannel::handOverOrListen(const QStringList &arguments)
{
    if (isListening())
        return Outcome::Listening;
    StartLock lock(m_socketPath + QStringLiteral(".lock"));
    if (handOver(arguments))
        return Outcome::HandedOver;
    // Nobody answers: whatever socket file is there was left by a copy that ended.
    QLocalServer::removeServer(m_socketPath);
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(m_socketPath))
        return Outcome::Failed;
    connect(server.get(), &QLocalServer::newConnection, this, &SingleInstanceChannel::acceptConnections);
    m_server = std::move(server);
    return Outcome::Listening;
}

bool SingleInstanceChannel::isListening() const
{
    return m_server && m_server->isListening();
}

void SingleInstanceChannel::close()
{
    if (!m_server)
        return;
    m_server->close();
    m_server.reset();
}

bool SingleInstanceChannel::handOver(const QStringList &arguments)
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(connectTimeoutMs))
        return false;
    QByteArray body;
    {
        QDataStream out(&body, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        out << messageMagic << arguments;
    }
    QByteArray message;
    {
        QDataStream out(&message, QIODevice::WriteOnly);
        out << static_cast<quint32>(body.size());
    }
    message += body;
    socket.write(message);
    socket.waitForBytesWritten(receiptTimeoutMs);
    // Another copy runs even when it does not confirm in time: this one still ends.
    QElapsedTimer waited;
    waited.start();
    while (socket.bytesAvailable() < 1 && socket.state() == QLocalSocket::ConnectedState
        && waited.elapsed() < receiptTimeoutMs)
        socket.waitForReadyRead(receiptTimeoutMs - static_cast<int>(waited.elapsed()));
    socket.disconnectFromServer();
    return true;
}

void SingleInstanceChannel::acceptConnections()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        readFrom(socket);
    }
}

void SingleInstanceChannel::readFrom(QLocalSocket *socket)
{
    // The message is a 4-byte length and a stream of a marker and the arguments.
    if (socket->bytesAvailable() < 4)
        return;
    quint32 size = 0;
    {
        const QByteArray head = socket->peek(4);
        QDataStream in(head);
        in >> size;
    }
    if (size > maxMessageSize) {
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < 4 + static_cast<qint64>(size))
        return;
    socket->read(4);
    const QByteArray body = socket->read(size);
    QDataStream in(body);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    QStringList arguments;
    in >> magic >> arguments;
    if (in.status() != QDataStream::Ok || magic != messageMagic) {
        socket->abort();
        return;
    }
    socket->write(&receipt, 1);
    socket->flush();
    socket->disconnectFromServer();
    emit commandLineReceived(arguments);
}
