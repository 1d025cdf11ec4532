#pragma once

#include "ControlEvents.h"
#include "HintEvent.h"

#include <QCheckBox>

// The program's check box: its form may compute the hint when it is about
// to show (OnGetHintStr). OnClick runs whenever the checked state changes,
// whether the user clicked or code set it, as forms expect of a check box.
class TMyCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit TMyCheckBox(QWidget *parent = nullptr);
    TMyCheckBox(const QString &caption, QWidget *parent = nullptr);

    bool Checked() const { return isChecked(); }
    void SetChecked(bool value) { setChecked(value); }

    TOnGetHintStr OnGetHintStr;
    TNotifyEvent OnClick;

protected:
    bool event(QEvent *event) override;
};
