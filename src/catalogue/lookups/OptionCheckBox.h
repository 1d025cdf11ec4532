#pragma once

#include <QString>

// What the recording-option routines need of a check box whose Tag holds an
// option number. The catalogue holds no widgets: the control library's
// check boxes implement this.
class OptionCheckBox
{
public:
    virtual ~OptionCheckBox() = default;
    virtual int Tag() const = 0;
    virtual bool Checked() const = 0;
    virtual void SetCaption(const QString &caption) = 0;
    virtual void SetEnabled(bool enabled) = 0;
};
