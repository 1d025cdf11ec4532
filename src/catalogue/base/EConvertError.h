#pragma once

#include <QString>

#include <stdexcept>

// A text or value that cannot be converted (an impossible date, a number
// that is none). The application's handler shows it as an input error.
class EConvertError : public std::runtime_error
{
public:
    explicit EConvertError(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    { }
    QString message() const { return m_message; }

private:
    QString m_message;
};
