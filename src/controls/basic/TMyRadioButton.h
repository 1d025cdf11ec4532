#pragma once

#include "ControlEvents.h"
#include "HintEvent.h"

#include <QRadioButton>

// The program's radio button. SetChecked does nothing while the button's
// form is being shown (from the start of its show to the end of its show
// handler), so that a form's show handling cannot disturb the choice the
// form is about to display. OnClick runs when the button becomes checked,
// by the user or by code; OnGetHintStr lets the form compute the hint.
class TMyRadioButton : public QRadioButton
{
    Q_OBJECT

public:
    explicit TMyRadioButton(QWidget *parent = nullptr);
    TMyRadioButton(const QString &caption, QWidget *parent = nullptr);

    bool Checked() const { return isChecked(); }
    // Unchecking works also for the checked button of its group (the group
    // is then left without a choice).
    void SetChecked(bool value);

    TOnGetHintStr OnGetHintStr;
    TNotifyEvent OnClick;

protected:
    bool event(QEvent *event) override;
};

// Sets a radio button's state; unlike QAbstractButton::setChecked it can
// also uncheck the checked button of an exclusive group.
void SetRadioChecked(QAbstractButton *button, bool value);
