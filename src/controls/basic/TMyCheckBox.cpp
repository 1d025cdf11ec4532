/*
 * Passes each change of the checked state on to OnClick and offers events to the hint handler
 * before Qt; setting the state the box already has runs nothing.
 */
#include "TMyCheckBox.h"

#include "EventGuard.h"

TMyCheckBox::TMyCheckBox(QWidget *parent)
    : TMyCheckBox(QString(), parent)
{ }

TMyCheckBox::TMyCheckBox(const QString &caption, QWidget *parent)
    : QCheckBox(caption, parent)
{
    Connect(this, &QCheckBox::toggled, this, [this] {
        if (OnClick)
            OnClick(this);
    });
}

bool TMyCheckBox::event(QEvent *event)
{
    return RunGuarded(true, [&]() -> bool {
        if (HandleHintEvent(this, event, OnGetHintStr))
            return true;
        return QCheckBox::event(event);
    });
}
