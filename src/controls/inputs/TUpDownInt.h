#pragma once

#include "TUpDownBase.h"

// The own-painted integer up-down: steps the number in its associate edit
// with the buttons or the arrow keys (Shift ten steps, Ctrl a tenth of a step
// of 10 or more) and takes over a number typed into the edit when the edit
// loses the focus.
class TUpDownInt : public TUpDownBase
{
    Q_OBJECT

public:
    explicit TUpDownInt(QWidget *parent = nullptr);

    int Min() const { return m_min; }
    void SetMin(int value);
    int Max() const { return m_max; }
    void SetMax(int value);
    int Increment() const { return m_increment; }
    void SetIncrement(int value) { m_increment = value; }
    int Position() const { return ReadAssociate(); }
    void SetPosition(int value);

    int ReadAssociate() const;
    void UpdateAssociate() { updateAssociate(); }
    bool CanChange(int newValue);
    void StepBy(int delta);
    void Commit(int value);
    bool IsTextValid();

    TUDIBeforeChanging OnBeforeChanging;
    TUDIWrapEvent OnWrap; // published for forms; no wrap is reported

protected:
    double positionValue() const override { return Position(); }
    void stepBy(bool up, Qt::KeyboardModifiers modifiers) override;
    void updateAssociate() override;
    void associateFocusLost(const std::function<void()> &passOn) override;

private:
    void DoWrap() { }

    int m_min = 0;
    int m_max = 100;
    int m_increment = 1;
    int m_position = 0;
};
