#pragma once

#include "ControlEvents.h"
#include "HintEvent.h"

#include <QCheckBox>

// A check box whose caption wraps onto several lines. With DontUncheck the
// user cannot change it (clicks and the space bar are ignored) while code
// still can. OnClick comes from the user only: setting Checked from code
// never runs it.
class TMultilineCheckBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit TMultilineCheckBox(QWidget *parent = nullptr);
    TMultilineCheckBox(const QString &caption, QWidget *parent = nullptr);

    bool Checked() const { return isChecked(); }
    void SetChecked(bool value) { setChecked(value); }

    bool DontUncheck() const { return FDontUncheck; }
    void SetDontUncheck(bool value) { FDontUncheck = value; }

    TOnGetHintStr OnGetHintStr;
    TNotifyEvent OnClick;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void nextCheckState() override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool FDontUncheck = false;
};
