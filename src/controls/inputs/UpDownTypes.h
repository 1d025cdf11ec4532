#pragma once

#include "EventGuard.h"

#include <QString>

#include <functional>
#include <stdexcept>

class QObject;

// The event vocabulary the number controls share.
enum class TUDBtnType { btNext, btPrev };
enum class TUDAlignButton { udLeft, udRight };

using TUDClickEvent = std::function<void(QObject *sender, TUDBtnType button)>;
using TUDChangingEvent = std::function<void(QObject *sender, bool &allowChange)>;
using TUDIBeforeChanging = std::function<void(QObject *sender, bool &allowChange, int newValue)>;
using TUDFBeforeChanging = std::function<void(QObject *sender, bool &allowChange, double newValue)>;
using TUDIWrapEvent = std::function<void(QObject *sender, int newValue)>;

// An up-down asked to serve a control that another up-down already serves.
class EUpDownAssociateError : public std::runtime_error
{
public:
    explicit EUpDownAssociateError(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    { }
    QString message() const { return m_message; }

private:
    QString m_message;
};
