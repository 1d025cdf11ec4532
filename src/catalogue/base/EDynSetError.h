#pragma once

#include <QString>

#include <stdexcept>

// Raised by the bit-set routines: a missing set where one is changed, or an
// element above the set's highest element.
class EDynSetError : public std::runtime_error
{
public:
    explicit EDynSetError(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    { }
    QString message() const { return m_message; }

private:
    QString m_message;
};
