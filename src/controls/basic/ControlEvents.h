#pragma once

#include "EventGuard.h"

#include <QChar>
#include <QFlags>
#include <Qt>

#include <functional>

class QObject;
class QRect;
class QWidget;

// The event vocabulary of the program's controls. Each event has one
// handler, assigned by the owning form, as the forms were designed; a
// handler may change the values passed by reference.
using TNotifyEvent = std::function<void(QObject *sender)>;
using TKeyEvent = std::function<void(QObject *sender, int &key, Qt::KeyboardModifiers shift)>;
using TKeyPressEvent = std::function<void(QObject *sender, QChar &key)>;
using TMouseEvent
    = std::function<void(QObject *sender, Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(QObject *sender, Qt::KeyboardModifiers shift, int x, int y)>;

// The state of an owner-drawn item.
enum class TOwnerDrawStateFlag {
    odSelected = 0x1,
    odDisabled = 0x2,
    odFocused = 0x4,
    odHotLight = 0x8,
    odComboBoxEdit = 0x10,
};
Q_DECLARE_FLAGS(TOwnerDrawState, TOwnerDrawStateFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TOwnerDrawState)

// Draws one item of an owner-drawn box; the box's Canvas is the painter.
using TDrawItemEvent
    = std::function<void(QWidget *control, int index, const QRect &rect, TOwnerDrawState state)>;
