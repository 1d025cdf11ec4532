#pragma once

#include "ControlEvents.h"
#include "OwnEnabled.h"

#include <QGroupBox>

class TMyMemIniFile;

// The library's group box: its Enabled switches every control inside while
// the box stays live and embosses its caption.
class TZorGroupBox : public QGroupBox, public TOwnEnabled
{
    Q_OBJECT

public:
    explicit TZorGroupBox(QWidget *parent = nullptr);
    explicit TZorGroupBox(const QString &caption, QWidget *parent = nullptr);

    bool Enabled() const override { return FEnabled; }
    void SetEnabled(bool value) override;

    TNotifyEvent OnChange;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool FEnabled = true;
};

// A group box of radio buttons whose ItemIndex is the Tag of the checked
// one; the forms number their buttons from 1, so 0 and below mean none.
class TRadioGroupBox : public TZorGroupBox
{
    Q_OBJECT

public:
    using TZorGroupBox::TZorGroupBox;

    int ItemIndex() const;
    void SetItemIndex(int value);

    // Section = the owning form's name, key = the box's name.
    void LoadFromIni(const TMyMemIniFile &iniFile, int defaultValue);
    void SaveToIni(TMyMemIniFile &iniFile) const;
};

// The Tag of the first checked radio button among the container's direct
// children; -1 when none is checked.
int CheckedRadioTag(const QWidget *container);
