#pragma once

#include "TUpDownBase.h"

#include <QString>

// The own-painted floating-point up-down; as the integer one, with a
// precision that decides the shown decimals and the Ctrl step.
class TUpDownFloat : public TUpDownBase
{
    Q_OBJECT

public:
    explicit TUpDownFloat(QWidget *parent = nullptr);

    double Min() const { return m_min; }
    void SetMin(double value);
    double Max() const { return m_max; }
    void SetMax(double value);
    double Increment() const { return m_increment; }
    void SetIncrement(double value) { m_increment = value; }
    int Precision() const { return m_precision; }
    void SetPrecision(int value);
    double Position() const { return ReadAssociate(); }
    void SetPosition(double value);

    double ReadAssociate() const;
    void UpdateAssociate() { updateAssociate(); }
    bool CanChange(double newValue);
    void StepBy(double delta);
    void Commit(double value);
    bool IsTextValid();
    // The step of one press with these keys held.
    double StepSize(Qt::KeyboardModifiers modifiers) const;

    QString DisplayPattern = QStringLiteral("#0.00");
    TUDFBeforeChanging OnBeforeChanging;

protected:
    double positionValue() const override { return Position(); }
    void stepBy(bool up, Qt::KeyboardModifiers modifiers) override;
    void updateAssociate() override;
    void associateFocusLost(const std::function<void()> &passOn) override;

private:
    double m_min = 0.0;
    double m_max = 100.0;
    double m_increment = 1.0;
    int m_precision = 2;
    double m_position = 0.0;
};
