/*
 * Lets a form's handler rewrite a control's tool tip just before it is shown.
 */
#include "HintEvent.h"

#include <QEvent>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

bool HandleHintEvent(QWidget *control, QEvent *event, const TOnGetHintStr &onGetHintStr)
{
    // Without a handler even a tool-tip request gives false, leaving it to the caller.
    if (event->type() != QEvent::ToolTip || !onGetHintStr)
        return false;
    QString hint = control->toolTip();
    onGetHintStr(control, hint);
    auto *help = static_cast<QHelpEvent *>(event);
    if (hint.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
    } else {
        QToolTip::showText(help->globalPos(), hint, control);
    }
    return true;
}
