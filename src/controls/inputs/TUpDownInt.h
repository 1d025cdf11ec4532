#pragma once

#include "TUpDownRange.h"

// The own-painted integer up-down: steps the number in its associate edit
// with the buttons or the arrow keys (Shift ten steps, Ctrl a tenth of a step
// of 10 or more) and takes over a number typed into the edit when the edit
// loses the focus.
class TUpDownInt : public TUpDownRange<int>
{
    Q_OBJECT

public:
    explicit TUpDownInt(QWidget *parent = nullptr);

    int ReadAssociate() const override;
    void StepBy(int delta);

    TUDIWrapEvent OnWrap; // published for forms; no wrap is reported

protected:
    void stepBy(bool up, Qt::KeyboardModifiers modifiers) override;
    void updateAssociate() override;
    void associateFocusLost(const std::function<void()> &passOn) override;

private:
    void DoWrap() { }
};
