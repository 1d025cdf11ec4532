/*
 * Makes a radio button that takes its size and drawing from MultilineCaption, each time with a
 * freshly filled style option. OnClick hangs on toggled, so a change of state made by code runs it
 * as well as one made by the user.
 */
#include "TMultilineRadioButton.h"

#include "EventGuard.h"
#include "MultilineCaption.h"
#include "TMyRadioButton.h"

#include <QStyleOptionButton>

TMultilineRadioButton::TMultilineRadioButton(QWidget *parent)
    : TMultilineRadioButton(QString(), parent)
{ }

TMultilineRadioButton::TMultilineRadioButton(const QString &caption, QWidget *parent)
    : QRadioButton(caption, parent)
{
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // In an exclusive group a new choice toggles two buttons: going from the first to the second
    // emits false on the first and true on the second, and only the second runs its OnClick.
    Connect(this, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked && OnClick)
            OnClick(this);
    });
}

void TMultilineRadioButton::SetChecked(bool value)
{
    SetRadioChecked(this, value);
}

bool TMultilineRadioButton::event(QEvent *event)
{
    return RunGuarded(true, [&]() -> bool {
        // The hint handler sees each event first; one it has dealt with does not reach Qt's own
        // handling.
        if (HandleHintEvent(this, event, OnGetHintStr))
            return true;
        return QRadioButton::event(event);
    });
}

int TMultilineRadioButton::heightForWidth(int width) const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    return MultilineCaption::HeightForWidth(this, option, true, width);
}

QSize TMultilineRadioButton::sizeHint() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    return MultilineCaption::SizeHint(this, option, true);
}

QSize TMultilineRadioButton::minimumSizeHint() const
{
    // The caption sets no lower bound; whether a layout may go below sizeHint rests with the size
    // policy.
    return QSize(0, 0);
}

void TMultilineRadioButton::paintEvent(QPaintEvent *)
{
    RunGuardedDeferred([&] {
        QStyleOptionButton option;
        initStyleOption(&option);
        MultilineCaption::Paint(this, option, true);
    });
}
