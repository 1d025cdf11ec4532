#pragma once

#include <QString>

#include <stdexcept>

// Raised by the list containers for an index outside the list, with the
// list's own German message.
class EListError : public std::runtime_error
{
public:
    explicit EListError(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    { }
    QString message() const { return m_message; }

private:
    QString m_message;
};
