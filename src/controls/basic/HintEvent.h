#pragma once

#include "EventGuard.h"

#include <QString>

#include <functional>

class QEvent;
class QWidget;

// Lets a form compute a control's hint just before it shows: the handler
// gets the prepared hint text and may change it; an empty text shows none.
using TOnGetHintStr = std::function<void(QWidget *sender, QString &hintStr)>;

// For a control's event(): answers a tool-tip request through the handler
// and returns true when the event was a tool-tip request (then handled).
bool HandleHintEvent(QWidget *control, QEvent *event, const TOnGetHintStr &onGetHintStr);
