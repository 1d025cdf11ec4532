#pragma once

#include <QString>

#include <stdexcept>

// A control refused to take more: the application's error handler treats it
// like running out of memory.
class EOutOfResources : public std::runtime_error
{
public:
    explicit EOutOfResources(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    { }
    QString message() const { return m_message; }

private:
    QString m_message;
};
