#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QLocalServer;
class QLocalSocket;

// The channel through which a second start of the program hands its command
// line to the copy that already runs, in place of the global atom and the
// window search of Windows. The first copy listens on a local socket named
// after the user and the title; a later copy connects, sends its arguments,
// waits for the receipt and then ends. A socket left behind by a copy that
// crashed is found dead and replaced, so it never blocks a new start.
class SingleInstanceChannel : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstanceChannel(const QString &title, QObject *parent = nullptr);
    ~SingleInstanceChannel() override;

    enum class Outcome {
        Listening, // no other copy runs: this one now receives later starts
        HandedOver, // another copy runs and was given the arguments
        Failed, // neither: the socket could not be set up (this copy runs alone)
    };

    // Either hands `arguments` to the running copy or starts listening.
    Outcome handOverOrListen(const QStringList &arguments);
    bool isListening() const;
    // Stops listening and removes the socket.
    void close();

    QString socketPath() const { return m_socketPath; }

signals:
    void commandLineReceived(const QStringList &arguments);

private:
    void acceptConnections();
    void readFrom(QLocalSocket *socket);
    bool handOver(const QStringList &arguments);

    QString m_socketPath;
    std::unique_ptr<QLocalServer> m_server;
};
