#pragma once

#include "ControlEvents.h"
#include "HintEvent.h"

#include <QRadioButton>

// A radio button whose caption wraps onto several lines. OnClick runs when
// the button becomes checked; OnGetHintStr lets the form compute the hint.
class TMultilineRadioButton : public QRadioButton
{
    Q_OBJECT

public:
    explicit TMultilineRadioButton(QWidget *parent = nullptr);
    TMultilineRadioButton(const QString &caption, QWidget *parent = nullptr);

    bool Checked() const { return isChecked(); }
    void SetChecked(bool value);

    TOnGetHintStr OnGetHintStr;
    TNotifyEvent OnClick;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};
