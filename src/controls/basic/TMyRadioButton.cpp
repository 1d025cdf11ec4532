/*
 * Wires a radio button's toggles and hint events to the form's callbacks, and holds the routine
 * that can also clear a radio choice; SetChecked goes through it.
 */
#include "TMyRadioButton.h"

#include "EventGuard.h"
#include "FormShowing.h"

#include <QButtonGroup>

TMyRadioButton::TMyRadioButton(QWidget *parent)
    : TMyRadioButton(QString(), parent)
{ }

TMyRadioButton::TMyRadioButton(const QString &caption, QWidget *parent)
    : QRadioButton(caption, parent)
{
    TrackFormShowing();
    Connect(this, &QRadioButton::toggled, this, [this](bool checked) {
        // A toggle to unchecked is ignored, so moving the choice runs only the newly checked
        // button's OnClick.
        if (checked && OnClick)
            OnClick(this);
    });
}

void TMyRadioButton::SetChecked(bool value)
{
    if (IsFormShowing(window()))
        return;
    SetRadioChecked(this, value);
}

bool TMyRadioButton::event(QEvent *event)
{
    return RunGuarded(true, [&]() -> bool {
        if (HandleHintEvent(this, event, OnGetHintStr))
            return true;
        return QRadioButton::event(event);
    });
}

void SetRadioChecked(QAbstractButton *button, bool value)
{
    if (value || !button->isChecked()) {
        button->setChecked(value);
        return;
    }
    // Qt refuses to uncheck the checked button of an exclusive group.
    QButtonGroup *group = button->group();
    // Exclusivity can come from a button group or from autoExclusive among siblings; both are
    // lifted for the uncheck and then put back as found.
    const bool groupExclusive = group && group->exclusive();
    const bool autoExclusive = button->autoExclusive();
    if (groupExclusive)
        group->setExclusive(false);
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(autoExclusive);
    if (groupExclusive)
        group->setExclusive(true);
}
