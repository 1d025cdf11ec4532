#pragma once

#include <QString>

#include <stdexcept>

// The base of the program's own exceptions: each carries the German message
// the user sees (what() gives it as UTF-8 for logs), read with message().
// The engine's errors keep their own base below the catalogue, with the
// same accessor.
class Exception : public std::runtime_error
{
public:
    explicit Exception(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    { }
    QString message() const { return m_message; }

private:
    QString m_message;
};
