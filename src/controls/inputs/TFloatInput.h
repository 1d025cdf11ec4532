/*
 * Declares the double version of the number field, built from the shared template with TFloatEdit
 * and TUpDownFloat as its parts. The overrides supply what depends on the number type, while
 * range, value and focus handling come from the base.
 */
#pragma once

#include "TNumberInput.h"
#include "TUpDownFloat.h"

using TFloatInputBase = TNumberInput<double, TFloatEdit, TUpDownFloat>;

// The number field for a floating-point number.
class TFloatInput : public TFloatInputBase
{
    Q_OBJECT

public:
    explicit TFloatInput(QWidget *parent = nullptr);

    TFloatEdit *FloatEdit() const { return m_valueEdit; }
    TUpDownFloat *UpDownFloat() const { return m_valueUpDown; }

    void SetValue(double value);
    int Precision() const { return m_valueUpDown->Precision(); }
    void SetPrecision(int value);
    void SetText(const QString &text) override;

    int GetPercent() const override;

protected:
    void BtnClick(TUDBtnType button) override;
    void EditEnter() override;
    QString FormatNumber(double value) const override { return m_valueEdit->FormatText(value); }
    // Fraction 0 is the minimum and 1 the maximum: 0.25 in a range of 10 to 20 gives 12.5.
    double ValueAt(double fraction) const override { return Min() + (Max() - Min()) * fraction; }
    void ShowNumber(double value) override { m_valueEdit->SetValue(value); }
};
