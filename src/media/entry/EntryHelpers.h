#pragma once

#include "ControlTag.h"
#include "OptionCheckBox.h"
#include "TMyCheckBox.h"

#include <QString>

// A check box of the entry window as the recording-option routines see it:
// its Tag is the option number.
class TOptionBoxAdapter : public OptionCheckBox
{
public:
    explicit TOptionBoxAdapter(TMyCheckBox *box)
        : m_box(box)
    { }
    int Tag() const override { return ControlTag(m_box); }
    bool Checked() const override { return m_box->isChecked(); }
    void SetCaption(const QString &caption) override { m_box->setText(caption); }
    void SetEnabled(bool enabled) override { m_box->setEnabled(enabled); }

private:
    TMyCheckBox *m_box;
};
