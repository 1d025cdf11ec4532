#pragma once

#include "TUpDownRange.h"

#include <QString>

// The own-painted floating-point up-down; as the integer one, with a
// precision that decides the shown decimals and the Ctrl step.
class TUpDownFloat : public TUpDownRange<double>
{
    Q_OBJECT

public:
    explicit TUpDownFloat(QWidget *parent = nullptr);

    int Precision() const { return m_precision; }
    void SetPrecision(int value);
    double ReadAssociate() const override;
    void StepBy(double delta);
    // The step of one press with these keys held.
    double StepSize(Qt::KeyboardModifiers modifiers) const;

    QString DisplayPattern = QStringLiteral("#0.00");

protected:
    void stepBy(bool up, Qt::KeyboardModifiers modifiers) override;
    void updateAssociate() override;
    void associateFocusLost(const std::function<void()> &passOn) override;

private:
    int m_precision = 2;
};
