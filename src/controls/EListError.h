#pragma once

#include <QString>

#include <stdexcept>

// The list-index error of the item lists: an index outside the items.
class EListError : public std::runtime_error
{
public:
    explicit EListError(const QString &message)
        : std::runtime_error(message.toStdString())
        , FMessage(message)
    { }
    // "Listenindex überschreitet das Maximum (<index>)"
    static EListError IndexError(int index)
    {
        return EListError(QStringLiteral("Listenindex überschreitet das Maximum (%1)").arg(index));
    }
    QString Message() const { return FMessage; }

private:
    QString FMessage;
};
