#pragma once

#include <QString>

#include <stdexcept>

// A stored component stream that cannot be read: a value of the wrong kind
// ("Ungültiger Eigenschaftswert") or a stream that ends too early.
class EReadError : public std::runtime_error
{
public:
    explicit EReadError(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    { }
    QString message() const { return m_message; }

private:
    QString m_message;
};
